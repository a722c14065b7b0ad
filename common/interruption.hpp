#pragma once
// Interruption, in zkc and zkc-import alike: SIGINT, SIGTERM, SIGHUP or SIGXFSZ (a file
// grown past `ulimit -f`) during a run removes the temporaries the run has made and ends
// it with status 128 + the signal's number. The handler does only what is safe in a
// signal handler: it unlinks names made beforehand and calls _exit, which also releases
// zkc's directory lock.

#include <string>

#include <signal.h>

namespace ZELK {

/// Installs the handler for each of the four signals that is at its default. One that
/// is ignored (under nohup, in a background job without job control, or a SIGXFSZ
/// ignored so that a write fails instead) stays ignored, and a program that calls the
/// run in its own process keeps its own handlers.
void handle_interruptions();

/// From now on an interruption removes name in the directory open at the file descriptor
/// directory. It is added before the file is created, so that no moment leaves a new file
/// behind.
void remove_on_interruption(int directory, const std::string &name);
/// The same for a path, from the working directory.
void remove_on_interruption(const std::string &path);

/// Removes now what an interruption would remove (a run that cannot go on, such as one
/// out of memory).
void remove_interruption_paths();

/// An interruption removes nothing more: the run has dealt with its files.
void forget_interruption_removals();

/// Holds the four signals back for its lifetime; one that arrives meanwhile is acted
/// on when the hold ends. Steps that must not be left half done run under a hold.
class InterruptionsHeld
{
public:
   InterruptionsHeld();
   ~InterruptionsHeld();
   InterruptionsHeld(const InterruptionsHeld &) = delete;
   InterruptionsHeld &operator=(const InterruptionsHeld &) = delete;

private:
   sigset_t previous_;
};

/// Forgets the removals when the run ends, however it ends.
struct InterruptionRemovals
{
   InterruptionRemovals() = default;
   ~InterruptionRemovals() { forget_interruption_removals(); }
   InterruptionRemovals(const InterruptionRemovals &) = delete;
   InterruptionRemovals &operator=(const InterruptionRemovals &) = delete;
};

} // namespace ZELK
