#include "import/output_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "common/diagnostics.hpp"
#include "import/report.hpp"

namespace ZELK {

namespace {

bool write_all(int fd, const std::string &text)
{
   std::size_t done = 0;
   while (done < text.size())
   {
      const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
      if (wrote < 0 && errno == EINTR)
         continue;
      if (wrote <= 0)
         return false;
      done += static_cast<std::size_t>(wrote);
   }
   return true;
}

bool failed(const std::string &path, const std::string &what, Report &report)
{
   error_in(report, path, what + errno_text(errno));
   return false;
}

} // namespace

bool write_output(const std::string &path, const std::string &text, Report &report)
{
   if (path.empty())
   {
      std::cout << text << std::flush;
      if (!std::cout)
         return failed("zkc-import", "cannot write the standard output", report);
      return true;
   }
   const std::string temporary(path + ".import-" + std::to_string(::getpid()));
   const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
   if (fd < 0)
      return failed(path, "cannot write '" + temporary + "'", report);
   int failure = write_all(fd, text) ? 0 : errno;
   if (::close(fd) != 0 && failure == 0)
      failure = errno;
   if (failure != 0)
   {
      errno = failure;
      failed(path, "cannot write '" + temporary + "'", report);
      std::remove(temporary.c_str());
      return false;
   }
   if (std::rename(temporary.c_str(), path.c_str()) != 0)
   {
      failed(path, "cannot rename '" + temporary + "' to it", report);
      std::remove(temporary.c_str());
      return false;
   }
   return true;
}

} // namespace ZELK
