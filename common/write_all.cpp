#include "common/write_all.hpp"

#include <cerrno>

#include <unistd.h>

namespace ZELK {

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

} // namespace ZELK
