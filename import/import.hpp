#pragma once
// One run of zkc-import, from the command line to the exit status.

namespace ZELK {

/// 0 on success (help included), 1 on any error.
int run_import(int argc, char **argv);

} // namespace ZELK
