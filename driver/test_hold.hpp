#pragma once
// A hold for the tests that interrupt or kill a run at a chosen moment, however loaded
// the machine is: with ZKC_TEST_HOLD naming a FIFO, the run waits at each hold point
// until the FIFO has been opened for writing and closed again. The points: the first
// pass file created, the temporaries created, and each step of the commit.

namespace ZELK {

/// Waits as said when ZKC_TEST_HOLD is set; returns at once otherwise.
void wait_for_test_hold();

} // namespace ZELK
