#pragma once
// zkc-import and zkc run as a user runs them: exit status, both streams, the
// files on disk, each test in a folder of its own.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scratch.hpp"

namespace importtest {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path &path)
{
   std::ifstream is(path, std::ios::binary);
   std::ostringstream os;
   os << is.rdbuf();
   return os.str();
}

inline void write_file(const fs::path &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

/// text with the one occurrence of from replaced; a test fails when from is not there once.
inline std::string replaced(std::string text, const std::string &from, const std::string &to)
{
   const auto at = text.find(from);
   EXPECT_NE(at, std::string::npos) << "not found: " << from;
   if (at == std::string::npos)
      return text;
   EXPECT_EQ(text.find(from, at + 1), std::string::npos) << "found twice: " << from;
   return text.replace(at, from.size(), to);
}

/// The 1-based line of the first occurrence of what.
inline int line_of(const std::string &text, const std::string &what)
{
   const auto at = text.find(what);
   EXPECT_NE(at, std::string::npos) << "not found: " << what;
   if (at == std::string::npos)
      return 0;
   return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

struct Outcome
{
   int status = -1;
   std::string out, err;
};

/// Runs a program with the arguments (shell words) in dir.
inline Outcome run_in(const fs::path &dir, const std::string &program, const std::string &args)
{
   const std::string command = "cd '" + dir.string() + "' && '" + program + "' " + args + " >run.out 2>run.err";
   Outcome run;
   const int rc = std::system(command.c_str());
   run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
   run.out = read_file(dir / "run.out");
   run.err = read_file(dir / "run.err");
   fs::remove(dir / "run.out");
   fs::remove(dir / "run.err");
   return run;
}

inline Outcome import_in(const fs::path &dir, const std::string &args) { return run_in(dir, ZKC_IMPORT_BINARY, args); }

/// zkc on a schema, its outputs in a folder of their own.
inline Outcome zkc_in(const fs::path &dir, const std::string &args)
{
   fs::create_directories(dir / "zkc_out");
   return run_in(dir, ZKC_BINARY, "-o zkc_out " + args);
}

inline bool has_error(const Outcome &run) { return run.err.find("error") != std::string::npos; }

/// The names in dir, sorted.
inline std::vector<std::string> names_in(const fs::path &dir)
{
   std::vector<std::string> names;
   for (const auto &entry : fs::directory_iterator(dir))
      names.push_back(entry.path().filename().string());
   std::sort(names.begin(), names.end());
   return names;
}

/// The published dictionaries, the Repository versions and the Orchestra files beside the project.
inline const fs::path schemas(ZKC_SHARED_SCHEMAS);
inline const fs::path repository(ZKC_SHARED_REPOSITORY);
inline const fs::path orchestra(ZKC_SHARED_ORCHESTRA);

#define SKIP_WITHOUT(path)                                                                                             \
   if (!fs::exists(path))                                                                                              \
   GTEST_SKIP() << "skipped: " << (path).string() << " is absent"

inline fs::path source_path(const std::string &relative)
{
   return fs::path(ZKC_SOURCE_DIR) / "tests/import" / relative;
}

/// The running test's own folder, emptied.
inline fs::path fresh_test_dir()
{
   const fs::path dir(zkctest::scratch_dir());
   for (const auto &entry : fs::directory_iterator(dir))
      fs::remove_all(entry.path());
   return dir;
}

} // namespace importtest
