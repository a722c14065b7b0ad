#pragma once
// Files in the output directory: opening, closing with a check, committing a
// temporary over the previous output (kept as ".old"), discarding it, and the
// lock that makes concurrent runs into one directory take turns.

#include <cerrno>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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
   /// Creates path, never through a symlink: whatever stands at path is unlinked first
   /// (a link itself, never its target), then the file is created exclusively. False,
   /// errno set, when that fails.
   bool open_new(const std::string &path);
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
   /// Creates path for writing as RecordingFileBuf::open_new does; check is_open().
   explicit OutputFileStream(const std::string &path);
   bool is_open() const { return buf_.is_open(); }
   /// Flushes and closes; false when any write or the close failed.
   bool close();
   int error() const { return buf_.error(); }

private:
   RecordingFileBuf buf_;
};

/// True when path names an existing directory; otherwise errno tells why not.
bool directory_exists(const std::string &path);

/// directory, with a '/' added when it has none at its end, followed by name.
std::string path_in_directory(const std::string &directory, const std::string &name);

/// Creates directory + name for writing (RecordingFileBuf::open_new) and stores the full
/// path in any case. Null without a message when the directory does not exist (errno from the
/// existence test); null after "Error opening file '...'" when the open fails.
std::unique_ptr<OutputFileStream> open_in_directory(const std::string &directory, const std::string &name,
                                                    std::string &full_path);

/// Flushes and closes the stream, then drops it. On failure prints
/// "Error writing file '" + full path + "'" with the system's reason and returns false.
bool close_checked(std::unique_ptr<std::ostream> &stream, const std::string &full_path);
bool close_checked(OutputFileStream &stream, const std::string &full_path);

/// Removes name in the directory dir (a file descriptor, or AT_FDCWD); false, after "Error
/// removing file '" + shown + "'" and the system's reason, when it is there and cannot be removed.
bool remove_file_at(int dir, const std::string &name, const std::string &shown);

/// Removes the file at path as remove_file_at does, the error line naming path.
bool remove_file(const std::string &path);

/// True when each of the names in directory is a regular file or absent; otherwise
/// prints "Error: '" + path + "' is not a regular file: zkc replaces only regular files".
bool only_regular_files(const std::string &directory, const std::vector<std::string> &names);

/// True unless the file at input is (by device and inode) one of the named files of the
/// directory; otherwise prints "Error: the input '" + input + "' is '" + path + "', a file this
/// run would replace".
bool input_apart_from(const std::string &input, const std::string &directory, const std::vector<std::string> &names);

/// An exclusive advisory lock on a directory, held for the object's lifetime. The holder
/// records its process id in the file ".zkc-lock" of the directory; a run that has
/// waited 2 seconds for the lock says once which directory and which process hold it,
/// and waits on. Without an existing directory there is nothing to lock, and no lock is held.
class DirectoryLock
{
public:
   explicit DirectoryLock(const std::string &directory);
   ~DirectoryLock();
   DirectoryLock(const DirectoryLock &) = delete;
   DirectoryLock &operator=(const DirectoryLock &) = delete;
   bool held() const { return fd_ >= 0; }
   /// The directory's file descriptor, -1 when no lock is held.
   int descriptor() const { return fd_; }
   /// The file in which the holder's process id is recorded.
   const std::string &pid_path() const { return pid_path_; }

private:
   int fd_ = -1;
   std::string pid_path_;
};

} // namespace ZELK
