#pragma once
// A program run as a user runs it, in a folder of the test's: its exit status and
// what it wrote to each stream.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "scratch.hpp"

namespace zkctest {

struct Outcome
{
   int status = -1;
   std::string out, err;
};

/// Runs a program with the arguments (shell words) in dir, with the environment's
/// assignments (shell words) before it; its streams go to files named by the tag,
/// removed once read.
inline Outcome run_in(const std::filesystem::path &dir, const std::string &program, const std::string &args,
                      const std::string &environment = "", const std::string &tag = "run")
{
   const std::string out = tag + ".out", err = tag + ".err";
   const std::string command =
      "cd '" + dir.string() + "' && " + environment + " '" + program + "' " + args + " >" + out + " 2>" + err;
   Outcome run;
   const int rc = std::system(command.c_str());
   run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
   run.out = read_file(dir / out);
   run.err = read_file(dir / err);
   std::filesystem::remove(dir / out);
   std::filesystem::remove(dir / err);
   return run;
}

} // namespace zkctest
