/*
 * Creates files exclusively and writes whole texts to descriptors, reporting failure through the
 * return value and errno.
 */
#include "common/write_all.hpp"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace ZELK {

int open_exclusive_at(int dir, const std::string &name, mode_t mode)
{
   return ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

int create_new_at(int dir, const std::string &name, mode_t mode)
{
   errno = 0;
   if (::unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT)
      return -1;
   // Creation stays exclusive after the unlink, so a name that reappears in between makes it fail.
   return open_exclusive_at(dir, name, mode);
}

bool write_all(int fd, const char *data, std::size_t size)
{
   while (size > 0)
   {
      const ssize_t wrote = ::write(fd, data, size);
      if (wrote < 0 && errno == EINTR)
         continue;
      if (wrote <= 0)
      {
         // A write of zero bytes sets no errno, so one is supplied.
         if (wrote == 0)
            errno = EIO;
         return false;
      }
      data += wrote;
      size -= static_cast<std::size_t>(wrote);
   }
   return true;
}

bool write_all(int fd, const std::string &text) { return write_all(fd, text.data(), text.size()); }

bool write_and_close(int fd, const std::string &text)
{
   // The write's errno is saved before close can overwrite it.
   int failure = write_all(fd, text) ? 0 : errno;
   if (::close(fd) != 0 && failure == 0)
      failure = errno;
   if (failure != 0)
      errno = failure;
   return failure == 0;
}

} // namespace ZELK
