#include "driver/test_hold.hpp"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace ZELK {

void wait_for_test_hold()
{
   static const char *const fifo = std::getenv("ZKC_TEST_HOLD");
   if (!fifo)
      return;
   const int fd = open(fifo, O_RDONLY | O_CLOEXEC);
   if (fd < 0)
      return;
   char byte;
   ssize_t got;
   while ((got = read(fd, &byte, 1)) > 0 || (got < 0 && errno == EINTR))
      ;
   close(fd);
}

} // namespace ZELK
