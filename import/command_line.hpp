#pragma once
// zkc-import's command line: zkc-import [-o OUTPUT] [-q] [--messages LIST]
// [--session SESSION.xml] [--scenario NAME] [--base-version VERSION] INPUT

#include <iosfwd>
#include <string>

namespace ZELK {

struct ImportOptions
{
   std::string input;
   std::string output; // empty: standard output (-o -, or no -o)
   bool quiet = false;
   bool help = false;
   bool version = false;
   std::string messages;     // --messages: names or msgtypes, comma-separated, or @FILE
   std::string session;      // --session: an Orchestra file of the session layer
   std::string scenario;     // --scenario: the messages' scenario (empty: base)
   std::string base_version; // --base-version: the FIX version of an Orchestra file whose own names none
};

/// The usage text (-h prints it to standard output).
void write_import_usage(std::ostream &os);

/// The version line (-v prints it to standard output).
void write_import_version(std::ostream &os);

/// Fills options from the arguments; false, with the reason written to standard
/// error, when they are not of the synopsis.
[[nodiscard]] bool parse_import_command_line(int argc, char **argv, ImportOptions &options);

} // namespace ZELK
