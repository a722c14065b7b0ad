// Time values as FIX writes them.
#ifndef ZKC_RUNTIME_TICKVAL_HPP_
#define ZKC_RUNTIME_TICKVAL_HPP_

#include <chrono>
#include <string>

#include "zktypes.hpp"

namespace ZELK {
namespace codec {

/// A UTCTimestamp, YYYYMMDD-HH:MM:SS with `fraction_digits` (0 to 9) digits of
/// the second after a '.': utc_timestamp(std::chrono::system_clock::now()).
std::string utc_timestamp(std::chrono::system_clock::time_point when, int fraction_digits = 3);

} // namespace codec
} // namespace ZELK

#endif
