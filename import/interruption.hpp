#pragma once
// Interruption: SIGINT, SIGTERM, SIGHUP or SIGXFSZ (a file grown past `ulimit -f`)
// while the output's temporary exists removes it and ends the run with status 128 +
// the signal's number. The handler only unlinks a path recorded beforehand and calls
// _exit, both safe in a signal handler.

#include <string>

#include <signal.h>

namespace ZELK {

/// Installs the handler for each of the four signals that is at its default. One that
/// is ignored (under nohup, or a SIGXFSZ ignored so that a write fails instead) stays
/// ignored, and a program that runs the import in its own process keeps its handlers.
void handle_import_interruptions();

/// Holds the four signals back for its lifetime; one that arrives meanwhile is acted on
/// when the hold ends. The temporary is made and recorded, and renamed and forgotten,
/// under a hold, so that no moment leaves it behind unrecorded.
class ImportInterruptionsHeld
{
public:
   ImportInterruptionsHeld();
   ~ImportInterruptionsHeld();
   ImportInterruptionsHeld(const ImportInterruptionsHeld &) = delete;
   ImportInterruptionsHeld &operator=(const ImportInterruptionsHeld &) = delete;

private:
   sigset_t previous_;
};

/// From now on an interruption removes path (the temporary, just made).
void remove_temporary_on_interruption(const std::string &path);

/// An interruption removes nothing: the temporary is renamed or removed.
void forget_temporary();

} // namespace ZELK
