#pragma once
// Writing a whole text to a file descriptor.

#include <string>

namespace ZELK {

/// Writes all of text to fd, again after a short write or an interrupted one; false (with
/// errno set) when a write fails or writes nothing.
bool write_all(int fd, const std::string &text);

} // namespace ZELK
