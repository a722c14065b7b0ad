#pragma once
// Creating a new file, never through a symlink, and writing a whole text to a file descriptor.

#include <cstddef>
#include <string>

#include <sys/types.h>

namespace ZELK {

/// Creates name in the directory dir (a file descriptor, or AT_FDCWD) for writing, exclusively
/// and never through a symlink: the file descriptor, or -1 with errno set when something
/// stands at name already or the creation fails.
[[nodiscard]] int open_exclusive_at(int dir, const std::string &name, mode_t mode);

/// Creates name in dir as open_exclusive_at does, after unlinking whatever stands at name (a
/// link itself, never its target; nothing there is fine): the file descriptor, or -1 with
/// errno set.
[[nodiscard]] int create_new_at(int dir, const std::string &name, mode_t mode);

/// Writes all size bytes of data to fd, again after a short write or an interrupted one;
/// false (with errno set, EIO when a write writes nothing) when a write fails or writes nothing.
[[nodiscard]] bool write_all(int fd, const char *data, std::size_t size);
[[nodiscard]] bool write_all(int fd, const std::string &text);

/// Writes all of text to fd and closes it; false, with errno set to the first failure's
/// reason, when the writing or the close fails. fd is closed in any case.
[[nodiscard]] bool write_and_close(int fd, const std::string &text);

} // namespace ZELK
