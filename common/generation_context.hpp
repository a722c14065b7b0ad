#pragma once
// What one run generates into: the output files and their names, the settings the
// writers follow, and the FIX version facts.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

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
/// The forms of the per-message layout's further names after the prefix, each before an
/// extension ending: the context header, each chunk, and the header of a message, whose
/// name stands at the '*'.
std::vector<std::string> layout_suffixes();
/// The name of the per-message layout's record of its set after the prefix (no extension).
extern const char *const set_record_suffix;

/// Where the outputs of the per-message layout beyond the seven go, whose number and names
/// the schema decides: the driver opens each (as a temporary) when the compile pass asks for
/// it, and closes it, checked, when the pass is done with it; so only a few are open at once.
class OutputSink
{
public:
   virtual ~OutputSink() = default;
   /// A stream for the output of that name; a stream that takes nothing when it cannot be
   /// opened (the reason reported and counted as an error).
   virtual std::ostream &open(const std::string &final_name) = 0;
   /// Closes the stream that open gave, its text whole.
   virtual void close(std::ostream &stream) = 0;
};

struct GenerationContext
{
   /// The output files, in the order of common/output_names.def: types_cpp, types_hpp,
   /// traits_cpp, classes_cpp, classes_hpp, router_hpp, session_hpp.
   enum Output
   {
#define ZKC_OUTPUT(output, suffix) output,
#define ZKC_EXTENSION_ENDING(ending)
#define ZKC_DEFAULT_PREFIX(prefix)
#define ZKC_LAYOUT_OUTPUT(output, suffix)
#define ZKC_CHUNK_OUTPUTS(output, stem, kind, count)
#define ZKC_MESSAGE_OUTPUTS(output, stem, kind)
#define ZKC_SET_RECORD(name)
#include "common/output_names.def"
#undef ZKC_OUTPUT
#undef ZKC_EXTENSION_ENDING
#undef ZKC_DEFAULT_PREFIX
#undef ZKC_LAYOUT_OUTPUT
#undef ZKC_CHUNK_OUTPUTS
#undef ZKC_MESSAGE_OUTPUTS
#undef ZKC_SET_RECORD
      count
   };

   /// The number of chunks of the per-message layout's message sources (its names do not
   /// depend on the schema, so that a build knows them beforehand).
   static const unsigned chunk_count;

   /// Names every output from the prefix and the extension of the settings, which the
   /// context refers to for as long as it lives.
   explicit GenerationContext(const Settings &run_settings);

   const Settings &settings;
   OutputFile outputs[count];
   unsigned version = 0;
   std::string namespace_name; // of the generated code: -n, else the version tag
   std::string version_tag;
   std::string begin_string;
   /// The per-message layout's further outputs (-m); null otherwise.
   OutputSink *sink = nullptr;

   std::ostream &out(Output which) { return *outputs[which].stream; }
   const std::string &name(Output which) const { return outputs[which].final_name; }
   /// The per-message layout's header that every message header includes.
   std::string context_header_name() const;
   /// Chunk n (1 to chunk_count) of the per-message layout's message sources.
   std::string chunk_name(unsigned n) const;
   /// The per-message layout's header of a message (or of the header or trailer record).
   std::string message_header_name(const std::string &message) const;
   /// The per-message layout's record of its set, which names every file of it.
   std::string set_record_name() const;
   /// n indentation steps of tabsize blanks each.
   std::string indent(unsigned n = 1) const { return std::string(n * settings.tabsize, ' '); }
};

} // namespace ZELK
