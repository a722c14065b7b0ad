#include "driver/console.hpp"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <streambuf>

#include <fcntl.h>
#include <unistd.h>

#include "common/diagnostics.hpp"

namespace ZELK {

namespace {

/// Takes nothing: the stream of a closed descriptor fails as writing to it would.
class ClosedBuf : public std::streambuf
{
protected:
   int_type overflow(int_type) override { return traits_type::eof(); }
   std::streamsize xsputn(const char *, std::streamsize) override { return 0; }
};

/// Hands everything to the C stream, remembering why its first write failed (the C
/// stream's buffering, line by line on a terminal, stays as it is).
class RecordingStdioBuf : public std::streambuf
{
public:
   explicit RecordingStdioBuf(std::FILE *file) : file_(file) {}
   int error() const { return error_; }

protected:
   // the error stream is tied to this one: writing it flushes here, and must find the
   // error number of the run's own failure as it was
   int_type overflow(int_type c) override
   {
      if (traits_type::eq_int_type(c, traits_type::eof()))
         return traits_type::not_eof(c);
      const int kept = errno;
      errno = 0;
      const bool put = std::fputc(traits_type::to_char_type(c), file_) != EOF;
      return settle(put, kept) ? c : traits_type::eof();
   }
   std::streamsize xsputn(const char *s, std::streamsize n) override
   {
      const int kept = errno;
      errno = 0;
      const std::size_t wrote = std::fwrite(s, 1, static_cast<std::size_t>(n), file_);
      settle(wrote == static_cast<std::size_t>(n), kept);
      return static_cast<std::streamsize>(wrote);
   }
   int sync() override
   {
      const int kept = errno;
      errno = 0;
      return settle(std::fflush(file_) == 0, kept) ? 0 : -1;
   }

private:
   bool settle(bool done, int kept)
   {
      if (!done && error_ == 0)
         error_ = errno != 0 ? errno : EIO;
      errno = kept;
      return done;
   }
   std::FILE *file_;
   int error_ = 0;
};

// the buffers outlive the streams that use them, which are flushed after every static
// object of the program has gone: they are made once and never destroyed
ClosedBuf &closed_out = *new ClosedBuf;
ClosedBuf &closed_err = *new ClosedBuf;
RecordingStdioBuf &recording_out = *new RecordingStdioBuf(stdout);

bool closed(int fd) { return fcntl(fd, F_GETFD) < 0 && errno == EBADF; }

/// Flushes the stream and its C stream; the error number of a failure, else 0.
int flush_failure(std::ostream &os, std::FILE *file)
{
   errno = 0;
   os.flush();
   if (!os.fail() && std::fflush(file) == 0 && !std::ferror(file))
      return 0;
   return errno != 0 ? errno : EIO;
}

} // namespace

void guard_standard_streams()
{
   std::cout.rdbuf(&recording_out);
   for (int fd = 0; fd <= 2; ++fd)
   {
      if (!closed(fd))
         continue;
      const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (null >= 0 && null != fd)
      {
         dup2(null, fd);
         static_cast<void>(close(null)); // its copy at fd stays open
      }
      if (fd == 1)
         std::cout.rdbuf(&closed_out);
      else if (fd == 2)
         std::cerr.rdbuf(&closed_err);
   }
}

int check_console(int status)
{
   int out_failure = flush_failure(std::cout, stdout);
   if (std::cout.rdbuf() == &closed_out)
      out_failure = out_failure != 0 ? EBADF : 0;
   else if (std::cout.rdbuf() == &recording_out && recording_out.error() != 0)
      out_failure = recording_out.error();
   if (out_failure != 0)
   {
      std::cerr << "Error writing the standard output" << errno_text(out_failure) << '\n';
      status = 1;
   }
   if (flush_failure(std::cerr, stderr) != 0)
      status = 1;
   return status;
}

} // namespace ZELK
