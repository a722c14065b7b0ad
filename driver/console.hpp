#pragma once
// The standard streams of a run: what the run prints is checked like the files it
// writes, and a closed standard descriptor never lends its number to a file.

namespace ZELK {

/// For the program (not a process that runs zkc in its own): the standard output stream
/// remembers why a write failed; /dev/null is opened on each standard descriptor that
/// is closed, so that no file the run opens takes its number, and the standard output or
/// error stream whose descriptor was closed fails at its first write.
void guard_standard_streams();

/// The status once the run's texts are out: 1 when the standard output could not be
/// written ("Error writing the standard output (reason)" on the error stream) or the
/// error stream could not; status otherwise.
[[nodiscard]] int check_console(int status);

} // namespace ZELK
