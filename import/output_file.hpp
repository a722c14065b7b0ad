#pragma once
// The schema written whole or not at all, and only over a regular file that is
// none of the inputs.

#include <string>
#include <vector>

namespace ZELK {

struct Report;

/// True when path names nothing yet, or a regular file that is none of the inputs
/// (compared as files: another path or a hard link to an input is that input).
/// Otherwise false, with the error reported: a symbolic link, a FIFO, a device or a
/// folder at path is never replaced, nor what a link points to.
[[nodiscard]] bool output_may_be_replaced(const std::string &path, const std::vector<std::string> &inputs,
                                          Report &report);

/// Writes text to standard output when path is empty; otherwise to a temporary
/// made beside path (exclusively, never through a link), renamed to path once
/// complete. False, with the error reported and no file left behind, when it
/// cannot be written or path has become something other than a regular file.
[[nodiscard]] bool write_output(const std::string &path, const std::string &text, Report &report);

} // namespace ZELK
