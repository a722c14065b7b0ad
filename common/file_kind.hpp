#pragma once
// What stands at a path that is no regular file, in words, for the messages of both programs.

#include <sys/types.h>

namespace ZELK {

/// "a directory", "a FIFO", "a character device", "a block device", "a socket", or "not a
/// regular file", for the file type bits of mode (st_mode).
const char *file_kind(mode_t mode);

} // namespace ZELK
