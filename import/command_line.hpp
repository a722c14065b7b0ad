#pragma once
// zkc-import's command line: zkc-import [-o OUTPUT] [-q] INPUT

#include <iosfwd>
#include <string>

namespace ZELK {

struct ImportOptions
{
   std::string input;
   std::string output; // empty: standard output
   bool quiet = false;
   bool help = false;
};

/// The usage text (-h prints it to standard output).
void write_import_usage(std::ostream &os);

/// Fills options from the arguments; false, with the reason written to standard
/// error, when they are not of the synopsis.
bool parse_import_command_line(int argc, char **argv, ImportOptions &options);

} // namespace ZELK
