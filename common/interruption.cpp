#include "common/interruption.hpp"

#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace ZELK {

namespace {

// SIGXFSZ too: a file size limit (ulimit -f) that a write passes ends the run as an
// interruption does, unless the signal is ignored, when the write fails instead
const int interruptions[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

// The files an interruption removes, each a name in a directory (zkc's output directory,
// open as a file descriptor) or a path (AT_FDCWD): zkc's first pass file, its temporaries
// and its lock's file, or zkc-import's one temporary. This is the one piece of a run kept outside its Run value
// (or zkc-import's Report): a signal handler can be handed nothing, so it reads this
// table; the run only appends to it or empties it, and a slot is filled before the
// count covers it.
const int most_removals = 16;
char *volatile removals[most_removals];
volatile int removal_directories[most_removals];
volatile sig_atomic_t removal_count = 0;

void unlink_removals()
{
   for (sig_atomic_t i = 0; i < removal_count; ++i)
      if (const char *name = removals[i])
         unlinkat(removal_directories[i], name, 0);
}

void on_interruption(int signal_number)
{
   unlink_removals();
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

void handle_interruptions()
{
   struct sigaction action;
   std::memset(&action, 0, sizeof action);
   action.sa_handler = on_interruption;
   action.sa_mask = interruption_set(); // one handler at a time
   for (int signal_number : interruptions)
   {
      struct sigaction previous;
      if (sigaction(signal_number, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL)
         continue;
      sigaction(signal_number, &action, nullptr);
   }
}

void remove_on_interruption(int directory, const std::string &name)
{
   if (removal_count == most_removals)
      return;
   removal_directories[removal_count] = directory;
   removals[removal_count] = strdup(name.c_str());
   removal_count = removal_count + 1;
}

void remove_on_interruption(const std::string &path) { remove_on_interruption(AT_FDCWD, path); }

void remove_interruption_paths() { unlink_removals(); }

void forget_interruption_removals()
{
   const sig_atomic_t count = removal_count;
   removal_count = 0;
   for (sig_atomic_t i = 0; i < count; ++i)
   {
      char *path = removals[i];
      removals[i] = nullptr;
      std::free(path);
   }
}

InterruptionsHeld::InterruptionsHeld()
{
   const sigset_t set = interruption_set();
   sigprocmask(SIG_BLOCK, &set, &previous_);
}

InterruptionsHeld::~InterruptionsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

} // namespace ZELK
