/*
 * Creates, writes, closes and removes the run's files through the output directory's descriptor,
 * and checks names before anything is replaced. Text sent to an OutputFileStream gathers in its
 * RecordingFileBuf and reaches the file when the buffer is full, on a flush or at the close. The
 * buffer keeps the first error number and refuses further writes, so close_checked can still
 * report the reason long after the failing write.
 */
#include "driver/output_files.hpp"

#include <cerrno>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/write_all.hpp"
#include "driver/file_errors.hpp"

namespace ZELK {

RecordingFileBuf::RecordingFileBuf() : buffer_(new char[buffer_size])
{
   setp(buffer_.get(), buffer_.get() + buffer_size);
}

// A failure at this point reaches no caller: whoever needs the result closes the stream first,
// after which this does nothing.
RecordingFileBuf::~RecordingFileBuf() { close_recorded(); }

bool RecordingFileBuf::open_new(int dir, const std::string &name)
{
   fd_ = create_new_at(dir, name, 0666);
   return fd_ >= 0;
}

bool RecordingFileBuf::write_out(const char *data, std::size_t size)
{
   // After one failure nothing more is written, so error_ keeps the first reason and no later text
   // lands behind a gap.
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
   // Resets only the pointers; the text is still in the buffer for the write below. If that write
   // fails the text is dropped, and the buffer does not stay full.
   setp(buffer_.get(), buffer_.get() + buffer_size);
   return size == 0 || write_out(buffer_.get(), size);
}

RecordingFileBuf::int_type RecordingFileBuf::overflow(int_type c)
{
   if (!flush_buffer())
      return traits_type::eof();
   // An overflow with eof asks for the flush alone: there is no character to store, and not_eof
   // gives a value that means success.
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
   // What is held goes out first, to keep the text in order. With 200 bytes free, a piece of 1000
   // is copied into the emptied buffer, while one of 300000, more than the buffer's 262144, is
   // written directly.
   if (!flush_buffer())
      return 0;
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
   // The result is not needed: a failed write has left its reason in error_, which the close below
   // does not replace.
   flush_buffer();
   if (close(fd_) != 0 && error_ == 0)
      error_ = errno;
   fd_ = -1;
   return error_ == 0;
}

// The base is built before buf_ exists, so it starts without a buffer, which sets badbit; rdbuf
// then attaches buf_ and clears that state.
OutputFileStream::OutputFileStream(int dir, const std::string &name) : std::ostream(nullptr)
{
   if (buf_.open_new(dir, name))
      rdbuf(&buf_);
   else
      setstate(std::ios::failbit);
}

bool OutputFileStream::close()
{
   // Also the answer to a second close, since the first one gives up the descriptor.
   if (!is_open())
      return false;
   flush();
   bool good = !fail();
   if (!buf_.close_recorded())
      good = false;
   if (!good)
      setstate(std::ios::failbit);
   return good;
}

std::unique_ptr<OutputFileStream> open_in_directory(const OutputDirectory &directory, const std::string &name,
                                                    std::string &full_path)
{
   full_path = directory.shown(name);
   if (!directory.is_open())
   {
      // No message here: errno carries the reason, and the caller reports the directory itself.
      errno = directory.open_error();
      return nullptr;
   }
   errno = 0;
   std::unique_ptr<OutputFileStream> stream(new OutputFileStream(directory.descriptor(), name));
   if (!stream->is_open())
   {
      report_file_error("opening", full_path, errno);
      return nullptr;
   }
   return stream;
}

bool close_checked(OutputFileStream &stream, const std::string &full_path)
{
   return stream.close() || report_file_error("writing", full_path, stream.error());
}

bool close_checked(std::unique_ptr<std::ostream> &stream, const std::string &full_path)
{
   if (!stream)
      return true;
   bool good = true;
   // Only an OutputFileStream knows the system's reason; for another kind of stream a failure is
   // reported with error number 0.
   if (auto *file = dynamic_cast<OutputFileStream *>(stream.get()))
      good = close_checked(*file, full_path);
   else
   {
      stream->flush();
      if (stream->fail())
         good = report_file_error("writing", full_path, 0);
   }
   stream.reset();
   return good;
}

bool remove_file_at(int dir, const std::string &name, const std::string &shown)
{
   errno = 0;
   // A file that is not there counts as removed, so callers may name files that were perhaps never
   // made.
   return unlinkat(dir, name.c_str(), 0) == 0 || errno == ENOENT || report_file_error("removing", shown, errno);
}

bool remove_file(const OutputDirectory &directory, const std::string &name)
{
   // without a directory nothing was made there
   return !directory.is_open() || remove_file_at(directory.descriptor(), name, directory.shown(name));
}

bool only_regular_files(const OutputDirectory &directory, const std::vector<std::string> &names)
{
   for (const std::string &name : names)
   {
      struct stat st;
      // The link itself is examined, so a symbolic link is refused even when it points to a
      // regular file.
      if (fstatat(directory.descriptor(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
      {
         std::cerr << "Error: '" << directory.shown(name)
                   << "' is not a regular file: zkc replaces only regular files\n";
         return false;
      }
   }
   return true;
}

bool input_apart_from(const std::string &input, const OutputDirectory &directory, const std::vector<std::string> &names)
{
   struct stat in;
   if (stat(input.c_str(), &in) != 0)
      return true; // reading it reports why not
   for (const std::string &name : names)
   {
      struct stat st;
      // Links are followed here, unlike in only_regular_files: a link to the input, or a hard link
      // of it, is recognised whatever its name.
      if (fstatat(directory.descriptor(), name.c_str(), &st, 0) == 0 && st.st_dev == in.st_dev &&
          st.st_ino == in.st_ino)
      {
         std::cerr << "Error: the input '" << input << "' is '" << directory.shown(name)
                   << "', a file this run would replace\n";
         return false;
      }
   }
   return true;
}

} // namespace ZELK
