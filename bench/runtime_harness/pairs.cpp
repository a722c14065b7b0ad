/*
 * Measures the units per second of each side by the processor time of the calling thread.
 * time_pairs() calls rate() for one side and then the other in each round, so entry i of both
 * result vectors belongs to the same pair.
 */
#include "pairs.hpp"

#include <ctime>

namespace bench {

namespace {

double thread_seconds()
{
   timespec now{};
   ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
   return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Units per second of `pass` repeated for at least `seconds`.
double rate(Side &side, const std::function<void(Side &)> &pass, std::size_t units, double seconds)
{
   const double start = thread_seconds();
   double took = 0;
   std::size_t passes = 0;
   // A pass is not cut short, so the loop may run past seconds; the rate divides by the time
   // really taken.
   do
   {
      pass(side);
      ++passes;
      took = thread_seconds() - start;
   } while (took < seconds);
   return static_cast<double>(passes * units) / took;
}

} // namespace

PairTimes time_pairs(Side &zkc, Side &yardstick, const std::function<void(Side &)> &pass, std::size_t units, int pairs,
                     double seconds)
{
   PairTimes times;
   // Round 0 is extra: pairs = 7 gives 8 rounds, of which 7 are kept.
   for (int i = 0; i <= pairs; ++i)
   {
      const double ours = rate(zkc, pass, units, seconds);
      const double theirs = rate(yardstick, pass, units, seconds);
      if (i == 0)
         continue; // the warm-up pair
      times.zkc.push_back(ours);
      times.yardstick.push_back(theirs);
   }
   return times;
}

} // namespace bench
