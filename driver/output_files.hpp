#pragma once
// Files in the output directory: opening, closing with a check, committing a
// temporary over the previous output (kept as ".old"), discarding it, and the
// lock that makes concurrent runs into one directory take turns.

#include <cerrno>
#include <exception>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

namespace ZELK {

class zkException : public std::exception
{
public:
   explicit zkException(std::string text) : text_(std::move(text)) {}
   const char *what() const noexcept override { return text_.c_str(); }

private:
   std::string text_;
};

/// Changes the working directory for its lifetime.
class DirectoryChange
{
public:
   /// Throws zkException when the current directory cannot be read or the target entered.
   explicit DirectoryChange(const char *target);
   /// Changes back at once; throws zkException when that fails.
   void restore();
   /// Changes back unless restore() has; a failure here can no longer be reported.
   ~DirectoryChange();

   DirectoryChange(const DirectoryChange &) = delete;
   DirectoryChange &operator=(const DirectoryChange &) = delete;

private:
   std::string previous_;
   bool restored_ = false;
};

/// A file buffer that remembers why its first write failed. Its buffer is large, so
/// that a file of many megabytes goes out in few writes.
class RecordingFileBuf : public std::filebuf
{
public:
   RecordingFileBuf();
   /// Closes while the buffer is still there to be written from.
   ~RecordingFileBuf() override;
   RecordingFileBuf(const RecordingFileBuf &) = delete;
   RecordingFileBuf &operator=(const RecordingFileBuf &) = delete;
   /// The system's error number of the first failed write or close, 0 when none.
   int error() const { return error_; }
   bool close_recorded();

protected:
   int_type overflow(int_type c) override;
   std::streamsize xsputn(const char *s, std::streamsize n) override;
   int sync() override;

private:
   void record()
   {
      if (error_ == 0)
         error_ = errno;
   }
   static constexpr std::size_t buffer_size = 256 * 1024;
   std::unique_ptr<char[]> buffer_;
   int error_ = 0;
};

/// An output file stream that can tell why writing it failed.
class OutputFileStream : public std::ostream
{
public:
   /// Opens path for writing, truncating it; check is_open().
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

/// Opens directory + name for writing (truncating) and stores the full path in any
/// case. Null without a message when the directory does not exist (errno from the
/// existence test); null after "Error opening file '...'" when the open fails.
std::unique_ptr<OutputFileStream> open_in_directory(const std::string &directory, const std::string &name,
                                                    std::string &full_path);

/// Flushes and closes the stream, then drops it. On failure prints
/// "Error writing file '" + full path + "'" with the system's reason and returns false.
bool close_checked(std::unique_ptr<std::ostream> &stream, const std::string &full_path);
bool close_checked(OutputFileStream &stream, const std::string &full_path);

/// Moves the temporary to its final name in directory, the previous output becoming
/// final_name + ".old"; without a session role (with_session false) the session header
/// is then removed. Failures are reported on the error stream; false when the temporary
/// was not committed.
bool commit_output(const std::string &directory, const std::string &temp_name, const std::string &final_name,
                   const std::string &session_name, bool with_session);

/// Removes the temporary from directory.
void discard_output(const std::string &directory, const std::string &temp_name);

/// An exclusive advisory lock on a directory, held for the object's lifetime.
/// Without an existing directory there is nothing to lock, and no lock is held.
class DirectoryLock
{
public:
   explicit DirectoryLock(const std::string &directory);
   ~DirectoryLock();
   DirectoryLock(const DirectoryLock &) = delete;
   DirectoryLock &operator=(const DirectoryLock &) = delete;
   bool held() const { return fd_ >= 0; }

private:
   int fd_ = -1;
};

} // namespace ZELK
