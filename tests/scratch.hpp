#pragma once
// Scratch files of the running test: each test case has a folder of its own in
// the build tree, so cases that run in parallel never share a file.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace zkctest {

inline std::string scratch_dir()
{
   std::string name("global");
   if (const auto *info = ::testing::UnitTest::GetInstance()->current_test_info())
      name = std::string(info->test_suite_name()) + "." + info->name();
   for (char &c : name)
      if (c == '/')
         c = '_';
   const std::filesystem::path dir(std::filesystem::path(ZKC_TEST_TMP) / name);
   std::filesystem::create_directories(dir);
   return dir.string();
}

inline std::string scratch_path(const std::string &file_name) { return scratch_dir() + "/" + file_name; }

/// The running test's own folder, emptied.
inline std::filesystem::path fresh_scratch_dir()
{
   const std::filesystem::path dir(scratch_dir());
   for (const auto &entry : std::filesystem::directory_iterator(dir))
      std::filesystem::remove_all(entry.path());
   return dir;
}

inline std::string read_file(const std::filesystem::path &path)
{
   std::ifstream is(path, std::ios::binary);
   std::ostringstream os;
   os << is.rdbuf();
   return os.str();
}

inline void write_file(const std::filesystem::path &path, const std::string &text)
{
   std::ofstream(path, std::ios::binary) << text;
}

} // namespace zkctest
