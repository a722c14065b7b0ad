// The -F custom field text, arbitrary bytes, given to a whole run on the example
// schema: the text is read and injected into the flattened schema, which is then
// compiled. Like any command-line argument, the text ends at its first NUL byte.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "fuzz_support.hpp"

namespace {

std::string schema_path;

std::string read_example()
{
   std::ifstream is(std::string(ZKC_SOURCE_DIR) + "/examples/dorir.xml", std::ios::binary);
   std::ostringstream os;
   os << is.rdbuf();
   return os.str();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   zkcfuzz::prepare_process();
   const std::string example = read_example();
   if (example.empty())
   {
      std::fprintf(stderr, "zkc fuzz: cannot read the example schema under %s\n", ZKC_SOURCE_DIR);
      std::abort();
   }
   schema_path =
      zkcfuzz::write_scratch_file("dorir.xml", reinterpret_cast<const std::uint8_t *>(example.data()), example.size());
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
   const std::string text(reinterpret_cast<const char *>(data), size);
   zkcfuzz::run_program(ZELK::run_zkc, {"zkc", "-o", zkcfuzz::scratch_dir(), "-V", "-F", text.c_str(), schema_path});
   zkcfuzz::clear_scratch_dir("dorir.xml");
   return 0;
}
