#pragma once
// The command-line driver: options, the two passes, the outputs, the exit status.

#include <string>

#include "driver/hold_points.hpp"

namespace ZELK {

/// The whole program, as one run of its own (settings, diagnostics): the command line
/// read afresh, the passes, the outputs; returns the exit status.
int run_zkc(int argc, char **argv);
/// The same, held at each of its hold points (the tests' build of zkc).
int run_zkc(int argc, char **argv, HoldPoints holds);

} // namespace ZELK
