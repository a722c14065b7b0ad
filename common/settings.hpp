#pragma once
// The run's settings (one per command-line option), the indent string and the
// two counters. Set while the command line is parsed; read-only afterwards.

#include <string>

namespace ZELK {

struct Settings
{
   bool verbose = false, ignore = false, fields = false, norealm = false, nocheck = false, nowarn = false,
        noconst = false, noshared = false, defaulted = false, unused = false;
   bool incpath = true;
   unsigned extension = 0; // index into extension_endings
   unsigned tabsize = 3;
   std::string indent = "   ";
   std::string odir = "./";
   std::string prefix = "Dorir";
   std::string pch, classes, xfields, fixt;
   std::string input_path, base_name, fixt_base_name;
   std::string first_pass_path;
};

extern Settings settings;
extern unsigned error_count;
extern unsigned warning_count;

/// Output file suffixes, in the order of GenerationContext::outputs.
extern const char *const output_suffixes[7];
/// Extension endings chosen by Settings::extension.
extern const char *const extension_endings[2];
extern const char *const default_prefix;

/// Sets the indent string to tabsize blanks.
void build_indent();

} // namespace ZELK
