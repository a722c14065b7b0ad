#pragma once
// A hold for the tests that interrupt or kill a run at a chosen moment, however loaded
// the machine is. With ZKC_TEST_HOLD naming a folder that holds two FIFOs, "hold" and
// "go", the run at each hold point writes the point's name to "hold" and then waits
// until "go" has been opened for writing and closed again. The points: the first pass
// file created, the temporaries created, and each step of the commit.

namespace ZELK {

/// Waits as said when ZKC_TEST_HOLD is set; returns at once otherwise.
void wait_for_test_hold(const char *point);

} // namespace ZELK
