#pragma once
// A test that runs zkc in a fresh folder of its own, the example schema in it as dorir.xml.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_run.hpp"
#include "scratch.hpp"

namespace zkctest {

class ExampleFolder : public ::testing::Test
{
protected:
   void SetUp() override
   {
      dir = fresh_scratch_dir();
      example = read_file(std::filesystem::path(ZKC_SOURCE_DIR) / "examples" / "dorir.xml");
      ASSERT_FALSE(example.empty());
      write_file(dir / "dorir.xml", example);
   }

   /// Runs zkc with the arguments (shell words) in the test's folder, with the
   /// environment's assignments (shell words) before it.
   Outcome zkc(const std::string &args, const std::string &tag = "run", const std::string &environment = "") const
   {
      return run_in(dir, ZKC_BINARY, args, environment, tag);
   }

   std::filesystem::path dir;
   std::string example;
};

} // namespace zkctest
