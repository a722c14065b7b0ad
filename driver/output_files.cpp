#include "driver/output_files.hpp"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/diagnostics.hpp"
#include "engine/utilities.hpp"

namespace ZELK {

namespace {

std::string current_directory()
{
   std::vector<char> buffer(1024);
   for (;;)
   {
      if (getcwd(buffer.data(), buffer.size()))
         return std::string(buffer.data());
      if (errno != ERANGE)
         throw zkException("Error getting current directory" + errno_text(errno));
      buffer.resize(buffer.size() * 2);
   }
}

void change_to(const char *target)
{
   errno = 0;
   if (!target || chdir(target) != 0)
      throw zkException(std::string("Error changing to directory '") + (target ? target : "") + "'" +
                        errno_text(errno));
}

} // namespace

DirectoryChange::DirectoryChange(const char *target) : previous_(current_directory()) { change_to(target); }

void DirectoryChange::restore()
{
   if (restored_)
      return;
   restored_ = true;
   change_to(previous_.c_str());
}

DirectoryChange::~DirectoryChange()
{
   // nothing is left to report a failure to here; restore() is the checked way back
   if (!restored_ && chdir(previous_.c_str()) != 0)
      return;
}

RecordingFileBuf::RecordingFileBuf() : buffer_(new char[buffer_size])
{
   setbuf(buffer_.get(), static_cast<std::streamsize>(buffer_size));
}

RecordingFileBuf::~RecordingFileBuf() { close(); }

RecordingFileBuf::int_type RecordingFileBuf::overflow(int_type c)
{
   errno = 0;
   const int_type result = std::filebuf::overflow(c);
   if (traits_type::eq_int_type(result, traits_type::eof()))
      record();
   return result;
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
   errno = 0;
   const std::streamsize written = std::filebuf::xsputn(s, n);
   if (written < n)
      record();
   return written;
}

int RecordingFileBuf::sync()
{
   errno = 0;
   const int result = std::filebuf::sync();
   if (result != 0)
      record();
   return result;
}

bool RecordingFileBuf::close_recorded()
{
   errno = 0;
   if (close())
      return true;
   record();
   return false;
}

OutputFileStream::OutputFileStream(const std::string &path) : std::ostream(nullptr)
{
   if (buf_.open(path, std::ios::out | std::ios::trunc))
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

bool commit_output(const std::string &directory, const std::string &temp_name, const std::string &final_name,
                   const std::string &session_name, bool with_session)
{
   bool committed = true;
   try
   {
      DirectoryChange in_output_directory(directory.c_str());
      const std::string old_name = final_name + ".old";
      std::remove(old_name.c_str());
      std::rename(final_name.c_str(), old_name.c_str());
      errno = 0;
      if (std::rename(temp_name.c_str(), final_name.c_str()) != 0)
      {
         std::cerr << "Error renaming files '" << temp_name << "' to '" << final_name << "'" << errno_text(errno)
                   << '\n';
         committed = false;
      }
      if (!with_session)
         std::remove(session_name.c_str());
      in_output_directory.restore();
   }
   catch (const zkException &e)
   {
      std::cerr << "exception: " << e.what() << '\n';
      committed = false;
   }
   return committed;
}

void discard_output(const std::string &directory, const std::string &temp_name)
{
   std::remove(path_in_directory(directory, temp_name).c_str());
}

DirectoryLock::DirectoryLock(const std::string &directory)
{
   fd_ = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
   if (fd_ < 0)
      return;
   while (flock(fd_, LOCK_EX) != 0)
   {
      if (errno != EINTR)
      {
         close(fd_);
         fd_ = -1;
         return;
      }
   }
}

DirectoryLock::~DirectoryLock()
{
   if (fd_ >= 0)
      close(fd_);
}

} // namespace ZELK
