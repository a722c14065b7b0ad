#pragma once
// Whether a new output may leave the current file as it is (-z): its text differs from the
// current file's in nothing but the creation-time line of the generated preamble
// ("// *** zkc generated file: DO NOT EDIT! Created: ... ***"). The two files are read
// side by side in chunks, never whole.

#include <string>

namespace ZELK {

/// True when the file new_name and the regular file current_name, both in the directory open
/// at dir (or AT_FDCWD), are the same bytes, or the same but for the first creation-time line
/// of each, found in the same place of the preamble. False when they differ elsewhere, when
/// only one has such a line, and when either cannot be read (current_name absent, a link, or
/// no regular file): the output is then replaced as any other.
bool unchanged_but_for_creation_time(int dir, const std::string &new_name, const std::string &current_name);

} // namespace ZELK
