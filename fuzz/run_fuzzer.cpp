// The whole run, as the command line starts it, on arbitrary schema text: the
// first pass, the checks and the compile pass, with the outputs committed into
// the process's scratch folder.
//
// An input holding a form feed (which no XML text may hold) is a transport schema
// before it and an application schema after it, run with -x. An input that begins
// with the processing instruction <?second?> is a flattened schema already, run
// with -s. The last byte picks further options, so that a schema ending in a
// newline runs with none of them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "fuzz_support.hpp"

namespace {

const std::string second_mark("<?second?>");

/// Options chosen by the bits of the input's last byte.
std::vector<std::string> options_of(const std::uint8_t *data, std::size_t size)
{
   const unsigned bits = size == 0 ? 0u : (data[size - 1] ^ '\n');
   std::vector<std::string> options;
   if (bits & 0x01)
      options.push_back("-S"); // noshared
   if (bits & 0x02)
      options.push_back("-R"); // norealm
   if (bits & 0x04)
      options.push_back("-f"); // fields
   if (bits & 0x08)
      options.insert(options.end(), {"-c", (bits & 0x10) ? "client" : "server"});
   if (bits & 0x20)
      options.insert(options.end(), {"-D", "-U", "-m"}); // defaulted, noconst, one header per message
   if (bits & 0x40)
      options.insert(options.end(), {"-V", "-u"}); // verbose reports, unused fields
   if (bits & 0x80)
      options.push_back("-N"); // nounique
   return options;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   zkcfuzz::prepare_process();
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
   const std::string text(reinterpret_cast<const char *>(data), size);
   std::vector<std::string> args{"zkc", "-o", zkcfuzz::scratch_dir()};
   for (const std::string &option : options_of(data, size))
      args.push_back(option);
   const auto split = text.find('\f');
   if (text.compare(0, second_mark.size(), second_mark) == 0)
      args.push_back("-s");
   if (split == std::string::npos)
      args.push_back(zkcfuzz::write_scratch_file("schema.xml", data, size));
   else
   {
      args.push_back("-x");
      args.push_back(zkcfuzz::write_scratch_file("fixt.xml", data, split));
      args.push_back(zkcfuzz::write_scratch_file("schema.xml", data + split + 1, size - split - 1));
   }
   zkcfuzz::run_program(ZELK::run_zkc, args);
   zkcfuzz::clear_scratch_dir();
   return 0;
}
