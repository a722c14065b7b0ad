/*
 * Builds the names of the generated files from tables that the preprocessor fills out of
 * common/output_names.def. That list is included once for each table, with one row macro giving an
 * initializer and the others expanding to nothing. The constructor and the name functions then
 * join the prefix, a table entry and the extension ending that the settings select.
 * layout_suffixes() gets its patterns by calling the same functions, so the two cannot drift
 * apart.
 */
#include "common/generation_context.hpp"

namespace ZELK {

// Each table below takes one kind of row of the names table and leaves the others out.
#define ZKC_OUTPUT(output, suffix)
// These empty definitions must stand before the first include, since a row whose macro is
// undefined would not compile. Each table below redefines its own macro and empties it again
// afterwards.
#define ZKC_EXTENSION_ENDING(ending)
#define ZKC_DEFAULT_PREFIX(prefix)
#define ZKC_LAYOUT_OUTPUT(output, suffix)
#define ZKC_CHUNK_OUTPUTS(output, stem, kind, count)
#define ZKC_MESSAGE_OUTPUTS(output, stem, kind)
#define ZKC_SET_RECORD(name)

#undef ZKC_OUTPUT
#define ZKC_OUTPUT(output, suffix) suffix,
// The order of the rows matters: the constructor pairs entry i with outputs[i].
const char *const output_suffixes[] = {
#include "common/output_names.def"
};
#undef ZKC_OUTPUT
#define ZKC_OUTPUT(output, suffix)

#undef ZKC_EXTENSION_ENDING
#define ZKC_EXTENSION_ENDING(ending) ending,
// Indexed by settings.extension. The fixed size makes a third row a compile error.
const char *const extension_endings[2] = {
#include "common/output_names.def"
};
#undef ZKC_EXTENSION_ENDING
#define ZKC_EXTENSION_ENDING(ending)

namespace {

/// A name of the per-message layout: the prefix, its stem (or suffix), what varies, its kind
/// (".c" or ".h") and the extension ending.
struct LayoutName
{
   const char *stem, *kind;
   unsigned count;
};

#undef ZKC_LAYOUT_OUTPUT
#define ZKC_LAYOUT_OUTPUT(output, suffix) {suffix, "", 1},
const LayoutName context_header[] = {
#include "common/output_names.def"
};
#undef ZKC_LAYOUT_OUTPUT
#define ZKC_LAYOUT_OUTPUT(output, suffix)

#undef ZKC_CHUNK_OUTPUTS
#define ZKC_CHUNK_OUTPUTS(output, stem, kind, count) {stem, kind, count},
// constexpr, unlike its neighbours, because a static_assert below reads the count from it.
constexpr LayoutName chunks[] = {
#include "common/output_names.def"
};
#undef ZKC_CHUNK_OUTPUTS
#define ZKC_CHUNK_OUTPUTS(output, stem, kind, count)

#undef ZKC_MESSAGE_OUTPUTS
#define ZKC_MESSAGE_OUTPUTS(output, stem, kind) {stem, kind, 0},
// The count of 0 marks a name that has no fixed number of files, as it varies with the message.
const LayoutName message_headers[] = {
#include "common/output_names.def"
};
#undef ZKC_MESSAGE_OUTPUTS
#define ZKC_MESSAGE_OUTPUTS(output, stem, kind)

#undef ZKC_SET_RECORD
#define ZKC_SET_RECORD(name) {name, "", 1},
const LayoutName set_record[] = {
#include "common/output_names.def"
};

} // namespace

#undef ZKC_OUTPUT
#undef ZKC_EXTENSION_ENDING
#undef ZKC_DEFAULT_PREFIX
#undef ZKC_LAYOUT_OUTPUT
#undef ZKC_CHUNK_OUTPUTS
#undef ZKC_MESSAGE_OUTPUTS
#undef ZKC_SET_RECORD

// The array takes its size from the rows, so a missing row would otherwise let the constructor
// read past its end.
static_assert(sizeof output_suffixes / sizeof output_suffixes[0] == GenerationContext::count,
              "one suffix for every output");
// The name functions read element 0 alone, so a second row of a kind would be ignored without this
// check.
static_assert(sizeof context_header / sizeof context_header[0] == 1 && sizeof chunks / sizeof chunks[0] == 1 &&
                 sizeof message_headers / sizeof message_headers[0] == 1 &&
                 sizeof set_record / sizeof set_record[0] == 1,
              "one row for each kind of name of the per-message layout");
// chunk_name() keeps the last two digits, so chunk 100 would come out as "00".
static_assert(chunks[0].count > 0 && chunks[0].count < 100, "chunk numbers have two digits");

const unsigned GenerationContext::chunk_count = chunks[0].count;
const char *const set_record_suffix = set_record[0].stem;

std::vector<std::string> layout_suffixes()
{
   // a settings' names, with '*' for a message's and without an extension ending
   Settings settings;
   // Both settings are changed before the context is made, because its constructor already builds
   // names from them. The empty prefix leaves names that start at their stem.
   settings.prefix.clear();
   settings.extension = 0;
   const GenerationContext ctx(settings);
   const std::string ending(extension_endings[0]);
   // Cuts by length without looking at the text, which is right because extension 0 above selects
   // the same ending that is measured here.
   const auto without_ending = [&ending](const std::string &name) {
      return name.substr(0, name.size() - ending.size());
   };
   // The context header comes first, then the message header pattern, then the chunks in rising
   // number.
   std::vector<std::string> suffixes{without_ending(ctx.context_header_name()),
                                     without_ending(ctx.message_header_name("*"))};
   for (unsigned n = 1; n <= GenerationContext::chunk_count; ++n)
      suffixes.push_back(without_ending(ctx.chunk_name(n)));
   return suffixes;
}

GenerationContext::GenerationContext(const Settings &run_settings) : settings(run_settings)
{
   for (int i = 0; i < count; ++i)
      outputs[i].final_name = settings.prefix + output_suffixes[i] + extension_endings[settings.extension];
}

std::string GenerationContext::context_header_name() const
{
   return settings.prefix + context_header[0].stem + extension_endings[settings.extension];
}

std::string GenerationContext::chunk_name(unsigned n) const
{
   // Always two digits, with a zero in front where needed: 7 gives "07" and 12 gives "12". The
   // closing null lets the array be appended as a C string.
   const char digits[] = {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10), '\0'};
   return settings.prefix + chunks[0].stem + digits + chunks[0].kind + extension_endings[settings.extension];
}

// Unlike the other names, this one takes no extension ending.
std::string GenerationContext::set_record_name() const { return settings.prefix + set_record_suffix; }

std::string GenerationContext::message_header_name(const std::string &message) const
{
   // The message's name goes between stem and kind unchanged, which is what lets layout_suffixes()
   // pass "*" for it.
   return settings.prefix + message_headers[0].stem + message + message_headers[0].kind +
          extension_endings[settings.extension];
}

} // namespace ZELK
