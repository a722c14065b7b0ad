#pragma once
// What one run generates into: the output files and their names, the settings the
// writers follow, and the FIX version facts.

#include <memory>
#include <ostream>
#include <string>

#include "common/settings.hpp"

namespace ZELK {

struct OutputFile
{
   std::string temp_name;
   std::string final_name;
   std::unique_ptr<std::ostream> stream;
};

/// The suffixes of the output files, in the order of GenerationContext::Output.
extern const char *const output_suffixes[];
/// The extension endings chosen by Settings::extension (.cpp/.hpp, or .cxx/.hxx with -e).
extern const char *const extension_endings[2];

struct GenerationContext
{
   /// The output files, in the order of common/output_names.def: types_cpp, types_hpp,
   /// traits_cpp, classes_cpp, classes_hpp, router_hpp, session_hpp.
   enum Output
   {
#define ZKC_OUTPUT(output, suffix) output,
#define ZKC_EXTENSION_ENDING(ending)
#define ZKC_DEFAULT_PREFIX(prefix)
#include "common/output_names.def"
#undef ZKC_OUTPUT
#undef ZKC_EXTENSION_ENDING
#undef ZKC_DEFAULT_PREFIX
      count
   };

   /// Names every output from the prefix and the extension of the settings, which the
   /// context refers to for as long as it lives.
   explicit GenerationContext(const Settings &run_settings);

   const Settings &settings;
   OutputFile outputs[count];
   unsigned version = 0;
   std::string namespace_name; // of the generated code: -n, else the version tag
   std::string version_tag;
   std::string begin_string;

   std::ostream &out(Output which) { return *outputs[which].stream; }
   const std::string &name(Output which) const { return outputs[which].final_name; }
   /// n indentation steps of tabsize blanks each.
   std::string indent(unsigned n = 1) const { return std::string(n * settings.tabsize, ' '); }
};

} // namespace ZELK
