#pragma once
// One run of zkc: its settings, its diagnostics and the stream of its reports. run_zkc makes one and hands it
// by reference to every pass; a test or a fuzz input makes a fresh one. Nothing of
// a run is kept anywhere else (but the paths a signal handler removes). In a test
// fixture write ZELK::Run: the fixture's own Run() member hides the name.

#include <cstdint>
#include <iostream>

#include "common/diagnostics.hpp"
#include "common/settings.hpp"

namespace ZELK {

struct Run
{
   Settings settings;
   Diagnostics diagnostics;
   /// Where the progress lines and the -V reports go: the standard output.
   std::ostream *reports = &std::cout;
   /// With noshared every group occurrence takes the next of these numbers as its
   /// hash, so that no two definitions share; the last one given.
   std::uint32_t noshared_hashes = 0;
};

} // namespace ZELK
