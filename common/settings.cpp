/*
 * Defines option values, message counts and the pieces of output names: "_types.c" plus the ending
 * "pp" gives "_types.cpp".
 */
#include "common/settings.hpp"

namespace ZELK {

Settings settings;
unsigned error_count = 0;
unsigned warning_count = 0;

const char *const output_suffixes[7] = {"_types.c",   "_types.h",  "_traits.c", "_classes.c",
                                        "_classes.h", "_router.h", "_session.h"};
const char *const extension_endings[2] = {"pp", "xx"};
const char *const default_prefix = "Dorir";

void build_indent() { settings.indent.assign(settings.tabsize, ' '); }

} // namespace ZELK
