#include "common/interruption.hpp"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace ZELK {

namespace {

// SIGXFSZ too: a file size limit (ulimit -f) that a write passes ends the run as an
// interruption does, unless the signal is ignored, when the write fails instead
const int interruptions[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

// The paths an interruption removes: zkc's first pass file and temporaries (a few, or
// one for each message with -m), or zkc-import's one temporary. This is the one piece of
// a run kept outside its Run value (or zkc-import's Report): a signal handler can be
// handed nothing, so it reads this table; the run only appends to it or empties it, and a
// slot is filled before the count covers it. A full table is copied into one twice its
// size, which replaces it only once the copy is whole, so the handler always reads a table
// that holds every slot the count covers.
using Table = char *volatile *;
const sig_atomic_t first_capacity = 16;
char *volatile first_table[first_capacity];
volatile Table removals = first_table;
volatile sig_atomic_t removal_capacity = first_capacity;
volatile sig_atomic_t removal_count = 0;

void unlink_removals()
{
   const Table table = removals;
   for (sig_atomic_t i = 0; i < removal_count; ++i)
      if (const char *path = table[i])
         unlink(path);
}

/// Room for one more path, the table doubled when it is full.
void make_room()
{
   if (removal_count < removal_capacity)
      return;
   const sig_atomic_t capacity = removal_capacity * 2;
   const Table old_table = removals;
   const Table table = new char *volatile[capacity]();
   for (sig_atomic_t i = 0; i < removal_count; ++i)
      table[i] = old_table[i];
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

void remove_on_interruption(const std::string &path)
{
   make_room();
   removals[removal_count] = strdup(path.c_str());
   std::atomic_signal_fence(std::memory_order_seq_cst);
   removal_count = removal_count + 1;
}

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
