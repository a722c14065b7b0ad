#pragma once
// The moments at which a test may hold a run, so that it can signal or kill the run at that
// very moment however loaded the machine is: the first pass file created, the temporaries
// created (and each of the per-message layout's further ones), an output kept as it is
// (-z), and every change the run makes in its output
// directory ("rename a b", "remove a", "write a"). The installed zkc holds nowhere; only the
// tests' own build of it (tests/driver/held_zkc.cpp) hands the run a way to wait.

#include <string>

namespace ZELK {

struct HoldPoints
{
   /// Called with the point's name, and returns when the run may go on; none: no holds.
   void (*wait)(const char *point) = nullptr;

   bool active() const { return wait != nullptr; }
   void at(const std::string &point) const
   {
      if (wait)
         wait(point.c_str());
   }
};

} // namespace ZELK
