#pragma once
// Files in the output directory: opening, closing with a check, removing, and the checks
// made before anything is written there.

#include <cerrno>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "driver/output_directory.hpp"

namespace ZELK {

/// A buffer writing to a file it creates, that remembers why its first write failed.
/// Its buffer is large, so that a file of many megabytes goes out in few writes.
class RecordingFileBuf : public std::streambuf
{
public:
   RecordingFileBuf();
   /// Closes, writing out what the buffer holds.
   ~RecordingFileBuf() override;
   RecordingFileBuf(const RecordingFileBuf &) = delete;
   RecordingFileBuf &operator=(const RecordingFileBuf &) = delete;
   /// Creates name in the directory open at dir, never through a symlink: whatever stands
   /// there is unlinked first (a link itself, never its target), then the file is created
   /// exclusively. False, errno set, when that fails.
   bool open_new(int dir, const std::string &name);
   bool is_open() const { return fd_ >= 0; }
   /// The system's error number of the first failed write or close, 0 when none.
   int error() const { return error_; }
   bool close_recorded();

protected:
   int_type overflow(int_type c) override;
   std::streamsize xsputn(const char *s, std::streamsize n) override;
   int sync() override;

private:
   bool write_out(const char *data, std::size_t size);
   bool flush_buffer();
   static constexpr std::size_t buffer_size = 256 * 1024;
   std::unique_ptr<char[]> buffer_;
   int fd_ = -1;
   int error_ = 0;
};

/// An output file stream that can tell why writing it failed.
class OutputFileStream : public std::ostream
{
public:
   /// Creates name in dir for writing as RecordingFileBuf::open_new does; check is_open().
   OutputFileStream(int dir, const std::string &name);
   bool is_open() const { return buf_.is_open(); }
   /// Flushes and closes; false when any write or the close failed.
   bool close();
   int error() const { return buf_.error(); }

private:
   RecordingFileBuf buf_;
};

/// Creates name in the directory for writing (RecordingFileBuf::open_new) and stores its
/// path as messages show it in any case. Null without a message when the directory could
/// not be opened (errno then tells why); null after "Error opening file '...'" when the
/// open fails.
[[nodiscard]] std::unique_ptr<OutputFileStream> open_in_directory(const OutputDirectory &directory,
                                                                  const std::string &name, std::string &full_path);

/// Flushes and closes the stream, then drops it. On failure prints
/// "Error writing file '" + full path + "'" with the system's reason and returns false.
[[nodiscard]] bool close_checked(std::unique_ptr<std::ostream> &stream, const std::string &full_path);
[[nodiscard]] bool close_checked(OutputFileStream &stream, const std::string &full_path);

/// Removes name in the directory dir (a file descriptor, or AT_FDCWD); false, after "Error
/// removing file '" + shown + "'" and the system's reason, when it is there and cannot be removed.
[[nodiscard]] bool remove_file_at(int dir, const std::string &name, const std::string &shown);

/// Removes name in the directory as remove_file_at does.
[[nodiscard]] bool remove_file(const OutputDirectory &directory, const std::string &name);

/// True when each of the names in directory is a regular file or absent; otherwise
/// prints "Error: '" + path + "' is not a regular file: zkc replaces only regular files".
[[nodiscard]] bool only_regular_files(const OutputDirectory &directory, const std::vector<std::string> &names);

/// True unless the file at input is (by device and inode) one of the named files of the
/// directory; otherwise prints "Error: the input '" + input + "' is '" + path + "', a file this
/// run would replace".
[[nodiscard]] bool input_apart_from(const std::string &input, const OutputDirectory &directory,
                                    const std::vector<std::string> &names);

} // namespace ZELK
