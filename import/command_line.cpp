/*
 * Turns the argument vector into ImportOptions. getopt_long splits the options, and a table leads
 * from the code of each option with a value to the string member it fills. A wrong command line is
 * explained on the standard error and answered with false, by which time some options may already
 * be set. Help and version are only flagged here, so after a true result the caller has to look at
 * them before it uses the input.
 */
#include "import/command_line.hpp"

#include <getopt.h>

#include <iostream>

#include "engine/utilities.hpp"

namespace ZELK {

namespace {

// the long options that have no short letter
enum LongOnly
{
   // Starts above the range of a character, so these codes cannot meet a short option's letter;
   // getopt_long returns both through the same int.
   messages_option = 256,
   session_option,
   scenario_option,
   base_version_option
};

/// The OUTPUT that names the standard output, as it does for most programs.
const char *const standard_output = "-";

/// The options that take a value, which must not be empty.
struct ValueOption
{
   // What getopt_long returns for the option: its letter or a LongOnly code.
   int code;
   const char *spelling;
   // A pointer to member lets one loop fill whichever string the option belongs to.
   std::string ImportOptions::*value;
};

// An option with a value needs a row here as well as its entry for getopt_long. Without the row it
// would be refused with no reason written.
const ValueOption value_options[] = {{'o', "-o", &ImportOptions::output},
                                     {messages_option, "--messages", &ImportOptions::messages},
                                     {session_option, "--session", &ImportOptions::session},
                                     {scenario_option, "--scenario", &ImportOptions::scenario},
                                     {base_version_option, "--base-version", &ImportOptions::base_version}};

/// Sets the value of the option; false, with the reason written, when it is
/// no such option (getopt has written why) or its value is empty.
bool read_value_option(int code, const char *value, ImportOptions &options)
{
   for (const ValueOption &option : value_options)
   {
      if (option.code != code)
         continue;
      // Reached by "--messages=" or by -o followed by an empty argument, both of which getopt
      // accepts.
      if (!*value)
      {
         std::cerr << "zkc-import: " << option.spelling << " needs a value\n";
         return false;
      }
      // A repeated option overwrites the earlier value, so the last one counts.
      options.*option.value = value;
      return true;
   }
   return false;
}

} // namespace

void write_import_usage(std::ostream &os)
{
   os << "Usage: zkc-import [-o OUTPUT] [-q] [--messages LIST] [--session SESSION.xml]\n"
         "                  [--scenario NAME] [--base-version VERSION] INPUT\n"
         "Writes a FIX dictionary as a schema that zkc compiles. INPUT is a dictionary\n"
         "file in zkc's format, a FIX Repository version folder (the folder holding\n"
         "Fields.xml, or its parent with a Base folder), or a FIX Orchestra repository\n"
         "file. Each change is noted on the standard error, then their count.\n"
         "  -o OUTPUT          write the schema to OUTPUT; - or no -o: the standard output\n"
         "  -q                 print nothing but errors: no notes, no count of changes\n"
         "  --messages LIST    keep the header, trailer, session messages and only these\n"
         "                     application messages (names or msgtypes, comma-separated;\n"
         "                     @FILE: one a line in FILE)\n"
         "  --session FILE     Orchestra: the session layer (FIXTSession.xml) to merge in\n"
         "  --scenario NAME    Orchestra: each message's scenario NAME where it has one\n"
         "                     (default: base)\n"
         "  --base-version V   Orchestra: the FIX version (FIX.4.4, FIX.5.0SP2, FIX.Latest)\n"
         "                     of a file whose own version names none\n"
         "  -v, --version      print the version and exit\n"
         "  -h, --help         print this help and exit\n";
}

void write_import_version(std::ostream &os) { os << "zkc-import for " << Session::copyright_string() << '\n'; }

// Sets only what the arguments name and resets nothing, so options should come in with its
// defaults.
bool parse_import_command_line(int argc, char **argv, ImportOptions &options)
{
   // The null third member makes getopt_long return the fourth, and the row of zeros ends the
   // table.
   static const struct option long_options[] = {{"help", no_argument, nullptr, 'h'},
                                                {"version", no_argument, nullptr, 'v'},
                                                {"messages", required_argument, nullptr, messages_option},
                                                {"session", required_argument, nullptr, session_option},
                                                {"scenario", required_argument, nullptr, scenario_option},
                                                {"base-version", required_argument, nullptr, base_version_option},
                                                {nullptr, 0, nullptr, 0}};
   // getopt keeps its place in globals; starting at 1 again lets the function be called more than
   // once. opterr makes getopt write its own messages, which read_value_option counts on.
   optind = 1;
   opterr = 1;
   int c = 0;
   while ((c = getopt_long(argc, argv, "hvo:q", long_options, nullptr)) != -1)
      switch (c)
      {
      case 'h': options.help = true; break;
      case 'v': options.version = true; break;
      case 'q': options.quiet = true; break;
      default:
         if (!read_value_option(c, optarg ? optarg : "", options))
            return false;
      }
   // Comes before the INPUT checks so that -h alone is accepted. A bad option beside it still
   // fails, as the loop has read them all.
   if (options.help || options.version)
      return true;
   if (optind >= argc)
   {
      std::cerr << "zkc-import: no INPUT given\n";
      return false;
   }
   // optind is now the first argument that is no option. For "a.xml b.xml" argc is 3 and optind 1,
   // so two are left and b.xml is named.
   if (argc - optind > 1)
   {
      std::cerr << "zkc-import: one INPUT only, not also '" << argv[optind + 1] << "'\n";
      return false;
   }
   options.input = argv[optind];
   // Empty is then the one sign of standard output; an empty OUTPUT was refused above.
   if (options.output == standard_output)
      options.output.clear();
   return true;
}

} // namespace ZELK
