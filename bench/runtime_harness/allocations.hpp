#pragma once
// Allocations counted: the harness replaces the global operator new, which
// every allocation of the process goes through (the yardstick's shared library
// among them).

#include <cstddef>

namespace bench {

/// The number of allocations the process has made so far.
std::size_t allocations();

} // namespace bench
