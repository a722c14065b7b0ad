#pragma once
// ZKC_TIME_SCALE: a whole number in the environment (default 1) by which a test
// that waits for an event multiplies its patience on a slow or busy machine
// (.ci/run sets it; ctest's timeouts take it when the build is configured).

#include <cstdlib>

namespace zkctest {

/// The factor, 1 to 1000 (a value that is no number, or below 1, counts as 1).
inline int time_scale()
{
   const char *text = std::getenv("ZKC_TIME_SCALE");
   const long factor = text ? std::strtol(text, nullptr, 10) : 1;
   return factor < 1 ? 1 : factor > 1000 ? 1000 : static_cast<int>(factor);
}

} // namespace zkctest
