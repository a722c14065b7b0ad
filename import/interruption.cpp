#include "import/interruption.hpp"

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace ZELK {

namespace {

const int interruptions[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

// The temporary an interruption removes: the one piece of zkc-import's state shared
// with a signal handler. The run sets it under a hold and clears it before freeing it.
char *volatile temporary = nullptr;

void on_interruption(int signal_number)
{
   if (const char *path = temporary)
      (void)unlink(path); // nothing is left to do about a failure on the way out
   _exit(128 + signal_number);
}

sigset_t interruption_set()
{
   sigset_t set;
   sigemptyset(&set);
   for (int signal_number : interruptions)
      sigaddset(&set, signal_number);
   return set;
}

} // namespace

void handle_import_interruptions()
{
   struct sigaction action;
   std::memset(&action, 0, sizeof action);
   action.sa_handler = on_interruption;
   action.sa_mask = interruption_set(); // one handler at a time
   for (int signal_number : interruptions)
   {
      struct sigaction previous;
      if (sigaction(signal_number, nullptr, &previous) == 0 && previous.sa_handler == SIG_DFL)
         sigaction(signal_number, &action, nullptr);
   }
}

ImportInterruptionsHeld::ImportInterruptionsHeld()
{
   const sigset_t set = interruption_set();
   sigprocmask(SIG_BLOCK, &set, &previous_);
}

ImportInterruptionsHeld::~ImportInterruptionsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void remove_temporary_on_interruption(const std::string &path)
{
   forget_temporary();
   temporary = strdup(path.c_str());
}

void forget_temporary()
{
   char *path = temporary;
   temporary = nullptr;
   std::free(path);
}

} // namespace ZELK
