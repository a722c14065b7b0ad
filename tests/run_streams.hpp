#pragma once
// What a run prints, kept as text: its reports (the standard output) and its
// diagnostics (the standard error) go to two strings of the test's own.

#include <sstream>
#include <string>

#include "common/run.hpp"

namespace zkctest {

struct RunStreams
{
   std::ostringstream out, err;

   /// The run writes here from now on (a fresh Run writes to the console again).
   void attach(ZELK::Run &run)
   {
      run.reports = &out;
      run.diagnostics.sink.stream = &err;
   }

   /// Both texts emptied, for the next step of a test.
   void clear()
   {
      out.str("");
      err.str("");
   }
};

} // namespace zkctest
