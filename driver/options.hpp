#pragma once
// The command line: options acted on in the order they are given.

#include "common/generation_context.hpp"

namespace ZELK {

/// The options that only steer the driver.
struct DriverOptions
{
   bool dump = false, keep = false, retain = false, second = false, nounique = false;
};

/// Value of parse_options when the run goes on.
constexpr int run_continues = -1;

/// Sets the settings, the driver options and the namespace of the context.
/// Returns run_continues, or the exit status when an option ends the program
/// (help, version, info, binary, or a bad option or value, which is reported).
/// On return optind is the index of the first argument that is not an option.
int parse_options(int argc, char **argv, GenerationContext &ctx, DriverOptions &options);

} // namespace ZELK
