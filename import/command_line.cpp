#include "import/command_line.hpp"

#include <getopt.h>

#include <iostream>

namespace ZELK {

void write_import_usage(std::ostream &os)
{
   os << "Usage: zkc-import [-o OUTPUT] [-q] INPUT\n"
         "Writes a FIX dictionary as a schema that zkc compiles. INPUT is a dictionary\n"
         "file in zkc's format, or a FIX Repository version folder (the folder holding\n"
         "Fields.xml, or its parent with a Base folder). Each change is noted on the\n"
         "standard error, then their count.\n"
         "  -o OUTPUT    write the schema to OUTPUT (default: the standard output)\n"
         "  -q           note only the count of changes\n"
         "  -h, --help   print this help and exit\n";
}

bool parse_import_command_line(int argc, char **argv, ImportOptions &options)
{
   static const struct option long_options[] = {{"help", no_argument, nullptr, 'h'}, {nullptr, 0, nullptr, 0}};
   optind = 1;
   opterr = 1;
   int c = 0;
   while ((c = getopt_long(argc, argv, "ho:q", long_options, nullptr)) != -1)
      switch (c)
      {
      case 'h': options.help = true; break;
      case 'o': options.output = optarg; break;
      case 'q': options.quiet = true; break;
      default: return false; // getopt has written the reason
      }
   if (options.help)
      return true;
   if (optind >= argc)
   {
      std::cerr << "zkc-import: no INPUT given\n";
      return false;
   }
   if (argc - optind > 1)
   {
      std::cerr << "zkc-import: one INPUT only, not also '" << argv[optind + 1] << "'\n";
      return false;
   }
   options.input = argv[optind];
   return true;
}

} // namespace ZELK
