#pragma once
// The creation time the generated files state, fixed by the environment for a
// reproducible build: SOURCE_DATE_EPOCH, seconds since the epoch in decimal.

#include <cstdint>
#include <optional>

#include "common/run.hpp"

namespace ZELK {

/// The smallest value taken: the first second of 2000, since the copyright line
/// writes the year less 2000 (an earlier year would give a negative number).
constexpr std::int64_t earliest_source_date_epoch = 946684800;
/// The largest value taken: the last second of the year 9999, so that the year
/// keeps its four digits.
constexpr std::int64_t latest_source_date_epoch = 253402300799;

/// The seconds of a SOURCE_DATE_EPOCH text: decimal digits alone, from
/// earliest_source_date_epoch to latest_source_date_epoch; none for any other text.
std::optional<std::int64_t> read_source_date_epoch(const char *text);

/// Reads SOURCE_DATE_EPOCH, when the environment holds it, into the settings' creation
/// time. A value that is no such number is ignored with a warning, the clock then
/// giving the time as without it.
void take_creation_time(Run &run);

} // namespace ZELK
