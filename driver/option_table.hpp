#pragma once
// zkc's options, each described once (driver/options.def): the parser, the usage
// screen and the machine-readable listing are all made from this table.

#include <ostream>
#include <string>
#include <vector>

#include <getopt.h>

namespace ZELK {

struct OptionSpec
{
   char letter;                // 0: a long name only
   const char *name;           // the long name
   bool takes_argument;        // else it takes none
   bool exits;                 // it prints (or is refused) and ends the run, generating nothing
   const char *usage_argument; // written after the long name on the usage screen
   const char *help;           // the usage screen's text; empty: not on the usage screen
};

/// Every option, in the table's order; a letter with two long names has two rows.
const std::vector<OptionSpec> &option_table();

/// The getopt short option string: each letter once, ':' after one that takes an argument.
const std::string &short_options();

/// The getopt long options, ended by a zeroed entry. A long name without a letter
/// gives the value 0 and its index in the table.
const option *long_options();

/// One line per long name: the letter (or "-"), the long name, "none" or "required",
/// and "runs" or "exits", separated by blanks.
void write_option_list(std::ostream &os);

} // namespace ZELK
