#pragma once
// The command line: options acted on in the order they are given.

#include "common/run.hpp"

namespace ZELK {

/// Value of parse_options when the run goes on.
constexpr int run_continues = -1;

/// Sets the run's settings (and, for -W and -L, its diagnostics) from the options, reading
/// them afresh on every call. Returns run_continues, or the exit status when an
/// option ends the program (help, version, info, binary, or a bad option or value,
/// which is reported). On return optind is the index of the first argument that
/// is not an option.
[[nodiscard]] int parse_options(int argc, char **argv, Run &run);

} // namespace ZELK
