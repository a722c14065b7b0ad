#pragma once
// Scratch files of the running test: each test case has a folder of its own in
// the build tree, so cases that run in parallel never share a file.

#include <filesystem>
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

} // namespace zkctest
