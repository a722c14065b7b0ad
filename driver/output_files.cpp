/*
 * Writes output files through a buffer that keeps the error number of its first failed write or
 * close, so that the reason can still be printed when the stream is closed much later. Text
 * collects in the buffer and reaches the descriptor through write_out, which refuses everything
 * after a failure. The other functions test or remove names in the output directory. DirectoryLock
 * keeps runs apart with a flock on the directory itself.
 */
#include "driver/output_files.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/diagnostics.hpp"
#include "common/interruption.hpp"
#include "common/write_all.hpp"
#include "engine/utilities.hpp"

namespace ZELK {

RecordingFileBuf::RecordingFileBuf() : buffer_(new char[buffer_size])
{
   setp(buffer_.get(), buffer_.get() + buffer_size);
}

RecordingFileBuf::~RecordingFileBuf() { close_recorded(); }

bool RecordingFileBuf::open_new(const std::string &path)
{
   fd_ = create_new_at(AT_FDCWD, path, 0666);
   return fd_ >= 0;
}

// After the first failure nothing more is written, so no later text lands behind a gap and error_
// keeps the first reason.
bool RecordingFileBuf::write_out(const char *data, std::size_t size)
{
   if (error_ != 0 || fd_ < 0)
      return false;
   if (write_all(fd_, data, size))
      return true;
   error_ = errno;
   return false;
}

bool RecordingFileBuf::flush_buffer()
{
   const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
   // The size has to be taken before this, since setp moves pptr back to the start. Text whose
   // write fails is dropped, not tried again.
   setp(buffer_.get(), buffer_.get() + buffer_size);
   return size == 0 || write_out(buffer_.get(), size);
}

RecordingFileBuf::int_type RecordingFileBuf::overflow(int_type c)
{
   if (!flush_buffer())
      return traits_type::eof();
   // Called with eof, overflow has no character to store and serves as a flush alone.
   if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
   *pptr() = traits_type::to_char_type(c);
   pbump(1);
   return c;
}

std::streamsize RecordingFileBuf::xsputn(const char *s, std::streamsize n)
{
   // the generated text comes in millions of short pieces: one that fits is copied
   if (n <= epptr() - pptr())
   {
      traits_type::copy(pptr(), s, static_cast<std::size_t>(n));
      pbump(static_cast<int>(n));
      return n;
   }
   if (!flush_buffer())
      return 0;
   // The buffer is empty by now. A piece of 300000 bytes goes straight to the file, being larger
   // than the 262144 of the buffer; one of 1000 that did not fit behind earlier text is copied.
   if (static_cast<std::size_t>(n) >= buffer_size)
      return write_out(s, static_cast<std::size_t>(n)) ? n : 0;
   traits_type::copy(pptr(), s, static_cast<std::size_t>(n));
   pbump(static_cast<int>(n));
   return n;
}

int RecordingFileBuf::sync() { return flush_buffer() ? 0 : -1; }

bool RecordingFileBuf::close_recorded()
{
   if (fd_ < 0)
      return false;
   // The result can be ignored: a failed write is held in error_, which decides the return value.
   flush_buffer();
   // Some file systems report a delayed write error only at close, so that counts as a failure
   // too; an earlier error is not overwritten.
   if (close(fd_) != 0 && error_ == 0)
      error_ = errno;
   // Lets the destructor, which calls this again after an explicit close, return at once instead
   // of closing a number that may by then belong to another file.
   fd_ = -1;
   return error_ == 0;
}

// The base is constructed before buf_, so it starts with no buffer and in a bad state;
// rdbuf(&buf_) attaches the buffer and clears that state.
OutputFileStream::OutputFileStream(const std::string &path) : std::ostream(nullptr)
{
   if (buf_.open_new(path))
      rdbuf(&buf_);
   else
      setstate(std::ios::failbit);
}

bool OutputFileStream::close()
{
   if (!is_open())
      return false;
   flush();
   bool good = !fail();
   // Done even when the flush failed, so that the descriptor is released.
   if (!buf_.close_recorded())
      good = false;
   if (!good)
      setstate(std::ios::failbit);
   return good;
}

bool directory_exists(const std::string &path)
{
   struct stat st;
   if (stat(path.c_str(), &st) != 0)
      return false;
   if (!S_ISDIR(st.st_mode))
   {
      // stat succeeded and left no reason in errno, so one is set for the caller.
      errno = ENOTDIR;
      return false;
   }
   return true;
}

std::string path_in_directory(const std::string &directory, const std::string &name)
{
   std::string path(directory);
   return CheckAddTrailingSlash(path) + name;
}

std::unique_ptr<OutputFileStream> open_in_directory(const std::string &directory, const std::string &name,
                                                    std::string &full_path)
{
   full_path = path_in_directory(directory, name);
   if (!directory_exists(directory))
      return nullptr;
   errno = 0;
   std::unique_ptr<OutputFileStream> stream(new OutputFileStream(full_path));
   if (!stream->is_open())
   {
      std::cerr << "Error opening file '" << full_path << "'" << errno_text(errno) << '\n';
      return nullptr;
   }
   return stream;
}

bool close_checked(OutputFileStream &stream, const std::string &full_path)
{
   if (stream.close())
      return true;
   std::cerr << "Error writing file '" << full_path << "'" << errno_text(stream.error()) << '\n';
   return false;
}

bool close_checked(std::unique_ptr<std::ostream> &stream, const std::string &full_path)
{
   if (!stream)
      return true;
   bool good = true;
   // Only an OutputFileStream can tell its error number; another kind of stream is flushed and
   // reported without a reason.
   if (auto *file = dynamic_cast<OutputFileStream *>(stream.get()))
      good = close_checked(*file, full_path);
   else
   {
      stream->flush();
      if (stream->fail())
      {
         std::cerr << "Error writing file '" << full_path << "'\n";
         good = false;
      }
   }
   stream.reset();
   return good;
}

bool remove_file_at(int dir, const std::string &name, const std::string &shown)
{
   errno = 0;
   if (unlinkat(dir, name.c_str(), 0) == 0 || errno == ENOENT)
      return true;
   std::cerr << "Error removing file '" << shown << "'" << errno_text(errno) << '\n';
   return false;
}

bool remove_file(const std::string &path) { return remove_file_at(AT_FDCWD, path, path); }

bool only_regular_files(const std::string &directory, const std::vector<std::string> &names)
{
   for (const std::string &name : names)
   {
      const std::string path(path_in_directory(directory, name));
      struct stat st;
      // lstat looks at the name itself, so a symlink is refused even when it leads to a regular
      // file.
      if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      {
         std::cerr << "Error: '" << path << "' is not a regular file: zkc replaces only regular files\n";
         return false;
      }
   }
   return true;
}

bool input_apart_from(const std::string &input, const std::string &directory, const std::vector<std::string> &names)
{
   struct stat in;
   if (stat(input.c_str(), &in) != 0)
      return true; // reading it reports why not
   for (const std::string &name : names)
   {
      const std::string path(path_in_directory(directory, name));
      struct stat st;
      // stat follows links, so the input is recognised under another spelling of its path, through
      // a symlink or as a hard link.
      if (stat(path.c_str(), &st) == 0 && st.st_dev == in.st_dev && st.st_ino == in.st_ino)
      {
         std::cerr << "Error: the input '" << input << "' is '" << path << "', a file this run would replace\n";
         return false;
      }
   }
   return true;
}

namespace {

const char *const lock_pid_name = ".zkc-lock";

/// The process id the holder recorded, or empty.
std::string recorded_holder(const std::string &pid_path)
{
   std::ifstream is(pid_path);
   std::string pid;
   is >> pid;
   return pid;
}

void record_holder(const std::string &pid_path)
{
   const int fd = create_new_at(AT_FDCWD, pid_path, 0666);
   if (fd >= 0)
      write_and_close(fd, std::to_string(getpid()) + "\n");
}

} // namespace

DirectoryLock::DirectoryLock(const std::string &directory)
{
   // Close-on-exec keeps a program started by the run from inheriting the descriptor, which would
   // hold the lock beyond this object.
   fd_ = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
   if (fd_ < 0)
      return;
   pid_path_ = path_in_directory(directory, lock_pid_name);
   // a holder stopped (Ctrl-Z) or slow is named once the wait has lasted
   const auto said_at = std::chrono::steady_clock::now() + std::chrono::seconds(2);
   int locked;
   // Polls every 10 milliseconds without blocking, so that a short wait passes without a message;
   // an error other than a held lock or a signal ends the loop at once.
   while ((locked = flock(fd_, LOCK_EX | LOCK_NB)) != 0 && (errno == EWOULDBLOCK || errno == EINTR) &&
          std::chrono::steady_clock::now() < said_at)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
   if (locked != 0 && errno == EWOULDBLOCK)
   {
      const std::string holder(recorded_holder(pid_path_));
      std::cerr << "waiting for the output directory '" << directory << "', locked by "
                << (holder.empty() ? std::string("another process") : "process " + holder) << '\n';
      while ((locked = flock(fd_, LOCK_EX)) != 0 && errno == EINTR)
         ;
   }
   if (locked != 0)
   {
      close(fd_);
      fd_ = -1;
      return;
   }
   // Both steps wait until the lock is held: before that, the file of this name belongs to the
   // other process.
   remove_on_interruption(pid_path_);
   record_holder(pid_path_);
}

DirectoryLock::~DirectoryLock()
{
   if (fd_ < 0)
      return;
   // Unlinked before the close gives up the lock; afterwards the next holder may have recorded its
   // own id under this name, and that file would be removed.
   unlink(pid_path_.c_str());
   close(fd_);
}

} // namespace ZELK
