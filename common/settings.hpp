#pragma once
// The settings of one run: a value for each command-line option, the schemas as
// given, and the creation time the environment may fix. The driver fills them
// before any pass starts; from then on they are read-only.

#include <cstdint>
#include <optional>
#include <string>

namespace ZELK {

/// The prefix without -p (from common/output_names.def).
#define ZKC_OUTPUT(output, suffix)
#define ZKC_EXTENSION_ENDING(ending)
#define ZKC_DEFAULT_PREFIX(prefix) inline constexpr char default_prefix[] = prefix;
#define ZKC_LAYOUT_OUTPUT(output, suffix)
#define ZKC_CHUNK_OUTPUTS(output, stem, kind, count)
#define ZKC_MESSAGE_OUTPUTS(output, stem, kind)
#define ZKC_SET_RECORD(name)
#include "common/output_names.def"
#undef ZKC_LAYOUT_OUTPUT
#undef ZKC_CHUNK_OUTPUTS
#undef ZKC_MESSAGE_OUTPUTS
#undef ZKC_SET_RECORD
#undef ZKC_OUTPUT
#undef ZKC_EXTENSION_ENDING
#undef ZKC_DEFAULT_PREFIX

struct Settings
{
   // what is generated, and how
   bool fields = false, norealm = false, nocheck = false, noconst = false, noshared = false, defaulted = false;
   bool incpath = true;
   bool per_message = false; // -m: one header per message, the sources in chunks
   unsigned extension = 0;   // index into extension_endings
   unsigned tabsize = 3;     // blanks per indentation step
   std::string prefix = default_prefix;
   std::string namespace_name; // -n; empty: the version tag
   std::string pch, classes, xfields;
   /// Seconds since the epoch that stand for the creation time (SOURCE_DATE_EPOCH), taken
   /// as UTC; none: the clock, in local time.
   std::optional<std::int64_t> creation_time;

   // how the run goes
   bool verbose = false, unused = false, ignore = false;
   bool quiet = false; // -q: no progress lines; errors, warnings and the -V reports stay
   bool dump = false, keep = false, retain = false, second = false, nounique = false;
   bool if_changed = false; // -z: an output whose text changed only in its creation time stays as it is
   std::string odir = "./";
   std::string input_path; // the schema, as given
   std::string fixt;       // the transport schema, as given; empty: none
};

} // namespace ZELK
