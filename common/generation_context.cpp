/*
 * Expands one list of names twice, into suffixes and into extension endings, then joins prefix,
 * suffix and ending into each output's final name.
 */
#include "common/generation_context.hpp"

namespace ZELK {

#define ZKC_OUTPUT(output, suffix) suffix,
#define ZKC_EXTENSION_ENDING(ending)
// Stays defined through both inclusions, while the other two macros swap roles between them.
#define ZKC_DEFAULT_PREFIX(prefix)
const char *const output_suffixes[] = {
#include "common/output_names.def"
};
#undef ZKC_OUTPUT
#undef ZKC_EXTENSION_ENDING
#define ZKC_OUTPUT(output, suffix)
#define ZKC_EXTENSION_ENDING(ending) ending,
const char *const extension_endings[2] = {
#include "common/output_names.def"
};
#undef ZKC_OUTPUT
#undef ZKC_EXTENSION_ENDING
#undef ZKC_DEFAULT_PREFIX

static_assert(sizeof output_suffixes / sizeof output_suffixes[0] == GenerationContext::count,
              "one suffix for every output");

GenerationContext::GenerationContext(const Settings &run_settings) : settings(run_settings)
{
   // settings.extension must be 0 or 1 here.
   for (int i = 0; i < count; ++i)
      outputs[i].final_name = settings.prefix + output_suffixes[i] + extension_endings[settings.extension];
}

} // namespace ZELK
