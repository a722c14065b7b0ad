#pragma once
// The command-line driver: options, the two passes, the outputs, the exit status.

#include <string>

#include "common/diagnostics.hpp"
#include "common/generation_context.hpp"
#include "common/settings.hpp"

namespace ZELK {

/// The whole program; returns the exit status.
int run_zkc(int argc, char **argv);

} // namespace ZELK
