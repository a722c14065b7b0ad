#include "common/interruption.hpp"

#include <atomic>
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
// (a few, or one for each message with -m) and its lock's file, or zkc-import's one
// temporary. This is the one piece of a run kept outside its Run value (or zkc-import's
// Report): a signal handler can be handed nothing, so it reads this table; the run only
// appends to it or empties it, and a slot is filled before the count covers it. A full
// table is copied into one twice its size, which replaces it only once the copy is whole,
// so that the handler always reads a table holding every slot the count covers.
struct Removal
{
   int directory;
   char *name;
};
using Table = volatile Removal *;
const sig_atomic_t first_capacity = 16;
volatile Removal first_table[first_capacity];
Table volatile removals = first_table;
volatile sig_atomic_t removal_capacity = first_capacity;
volatile sig_atomic_t removal_count = 0;

void unlink_removals()
{
   const Table table = removals;
   for (sig_atomic_t i = 0; i < removal_count; ++i)
      if (const char *name = table[i].name)
         unlinkat(table[i].directory, name, 0);
}

/// Room for one more removal, the table doubled when it is full.
void make_room()
{
   if (removal_count < removal_capacity)
      return;
   const sig_atomic_t capacity = removal_capacity * 2;
   const Table old_table = removals;
   const Table table = new volatile Removal[capacity]();
   for (sig_atomic_t i = 0; i < removal_count; ++i)
   {
      table[i].directory = old_table[i].directory;
      table[i].name = old_table[i].name;
   }
   std::atomic_signal_fence(std::memory_order_seq_cst); // the copy is whole before the handler may read it
   removals = table;
   removal_capacity = capacity;
   std::atomic_signal_fence(std::memory_order_seq_cst);
   if (old_table != first_table)
      delete[] old_table;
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
   make_room();
   removals[removal_count].directory = directory;
   removals[removal_count].name = strdup(name.c_str());
   std::atomic_signal_fence(std::memory_order_seq_cst);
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
      char *name = removals[i].name;
      removals[i].name = nullptr;
      std::free(name);
   }
}

InterruptionsHeld::InterruptionsHeld()
{
   const sigset_t set = interruption_set();
   sigprocmask(SIG_BLOCK, &set, &previous_);
}

InterruptionsHeld::~InterruptionsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

} // namespace ZELK
