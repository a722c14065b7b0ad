#pragma once
// The command-line driver: options, the two passes, the outputs, the exit status.

#include <string>

namespace ZELK {

/// The whole program, as one run of its own (settings, diagnostics): the command line
/// read afresh, the passes, the outputs; returns the exit status.
int run_zkc(int argc, char **argv);

} // namespace ZELK
