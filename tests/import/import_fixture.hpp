#pragma once
// zkc-import and zkc run as a user runs them: exit status, both streams, the
// files on disk, each test in a folder of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "program_run.hpp"
#include "scratch.hpp"

namespace importtest {

namespace fs = std::filesystem;

using zkctest::fresh_scratch_dir;
using zkctest::Outcome;
using zkctest::read_file;
using zkctest::run_in;
using zkctest::write_file;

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

/// A dictionary's text as zkc-import writes it: its root names the input (as given) in a
/// source record, so that zkc reports the schema in the input, whose lines it keeps.
inline std::string with_source_record(const std::string &text, const std::string &input)
{
   return replaced(text, "<fix ", "<fix source='" + input + "' ");
}

/// The lines of text, empty: what a dictionary's text keeps where zkc-import removes text.
inline std::string empty_lines_of(const std::string &text)
{
   return std::string(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), '\n');
}

/// The schema without its source records, for a test of what else it says.
inline std::string without_source_records(const std::string &text)
{
   static const std::regex record(" source='[^']*'");
   return std::regex_replace(text, record, "");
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

/// The files of a Repository version's Base folder.
inline const char *const repository_files[] = {"Fields.xml", "Enums.xml", "Components.xml", "Messages.xml",
                                               "MsgContents.xml"};

/// The published FIX.4.4's files copied, writable, into dir/FIX.4.4/Base.
inline fs::path copy_repository_44(const fs::path &dir)
{
   const fs::path base = dir / "FIX.4.4" / "Base";
   fs::create_directories(base);
   for (const char *name : repository_files)
   {
      fs::copy_file(repository / "FIX.4.4" / "Base" / name, base / name);
      fs::permissions(base / name, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
   }
   return base;
}

#define SKIP_WITHOUT(path)                                                                                             \
   if (!fs::exists(path))                                                                                              \
   GTEST_SKIP() << "skipped: " << (path).string() << " is absent"

inline fs::path source_path(const std::string &relative)
{
   return fs::path(ZKC_SOURCE_DIR) / "tests/import" / relative;
}

} // namespace importtest
