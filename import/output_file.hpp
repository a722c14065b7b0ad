#pragma once
// The schema written whole or not at all.

#include <string>

namespace ZELK {

struct Report;

/// Writes text to standard output when path is empty; otherwise to a temporary
/// beside path, renamed to path once complete. False, with the error reported
/// and no file left behind, when it cannot be written.
bool write_output(const std::string &path, const std::string &text, Report &report);

} // namespace ZELK
