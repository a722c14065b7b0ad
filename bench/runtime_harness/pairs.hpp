#pragma once
// Timing in alternating pairs: zkc's side, then the yardstick's, then zkc's
// again, ..., so that a drift of a shared machine moves both sides of a pair
// alike. Each side of a pair repeats its pass over the messages until it has
// used `seconds` of the thread's processor time (the time the core gave it,
// whatever else the machine runs).

#include <cstddef>
#include <functional>
#include <vector>

#include "side.hpp"

namespace bench {

struct PairTimes
{
   std::vector<double> zkc, yardstick; // units (messages) per second, one for each timed pair
};

/// One warm-up pair, then `pairs` timed pairs of `pass` on each side; `units`
/// is what one pass does (its messages).
PairTimes time_pairs(Side &zkc, Side &yardstick, const std::function<void(Side &)> &pass, std::size_t units, int pairs,
                     double seconds);

} // namespace bench
