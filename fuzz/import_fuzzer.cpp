// The whole of zkc-import, as the command line starts it, on arbitrary input in the
// process's scratch folder: the input kind chosen, read, changed or converted, and
// the schema written.
//
// The first byte picks the kind (its value modulo 3) and options (the bits of the
// value divided by 3): '0' a dictionary file, '1' a Repository version whose five files
// (Fields, Enums, Components, Messages, MsgContents) are the rest split at form feeds,
// a missing part being a missing file, '2' an Orchestra file, with the part after a
// form feed, if any, as the session file given with --session. Whatever zkc-import
// makes of a file it decides itself; the two file kinds differ in their seeds and in
// the session file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "import/import.hpp"

namespace {

const char *const repository_files[] = {"Fields.xml", "Enums.xml", "Components.xml", "Messages.xml", "MsgContents.xml"};

/// The Repository files, written into the scratch folder, which is then the version folder.
void write_repository(const std::uint8_t *data, std::size_t size)
{
   std::size_t from = 0;
   for (const char *name : repository_files)
   {
      if (from > size)
         return;
      std::size_t to = from;
      while (to < size && data[to] != '\f')
         ++to;
      zkcfuzz::write_scratch_file(name, data + from, to - from);
      from = to + 1;
   }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   zkcfuzz::prepare_process();
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
   if (size == 0)
      return 0;
   const unsigned kind = data[0] % 3, bits = data[0] / 3;
   std::vector<std::string> args{"zkc-import"};
   if (bits & 1)
      args.push_back("-q");
   if (!(bits & 2)) // else the standard output
      args.insert(args.end(), {"-o", zkcfuzz::scratch_dir() + "out.xml"});
   if (kind == 1)
   {
      write_repository(data + 1, size - 1);
      args.push_back(zkcfuzz::scratch_dir());
   }
   else if (kind == 0)
      args.push_back(zkcfuzz::write_scratch_file("dictionary.xml", data + 1, size - 1));
   else
   {
      const std::uint8_t *end = data + size, *split = std::find(data + 1, end, std::uint8_t('\f'));
      if (split != end)
         args.insert(args.end(), {"--session", zkcfuzz::write_scratch_file("session.xml", split + 1, end - split - 1)});
      args.push_back(zkcfuzz::write_scratch_file("orchestra.xml", data + 1, split - data - 1));
   }
   zkcfuzz::run_program(ZELK::run_import, args);
   zkcfuzz::clear_scratch_dir();
   return 0;
}
