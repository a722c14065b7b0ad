/*
 * Announces a hold point through one FIFO, then blocks on another until its writers close it.
 */
#include "driver/test_hold.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace ZELK {

void wait_for_test_hold(const char *point)
{
   // Looked up once, at the first call.
   static const char *const folder = std::getenv("ZKC_TEST_HOLD");
   if (!folder)
      return;
   const std::string hold(std::string(folder) + "/hold"), go(std::string(folder) + "/go");
   int fd = open(hold.c_str(), O_WRONLY | O_CLOEXEC);
   if (fd < 0)
      return;
   const std::string line(std::string(point) + '\n');
   if (write(fd, line.data(), line.size()) < 0)
      return;
   close(fd);
   fd = open(go.c_str(), O_RDONLY | O_CLOEXEC);
   if (fd < 0)
      return;
   char byte;
   ssize_t got;
   // Bytes are discarded; end of file or an error other than EINTR ends the wait.
   while ((got = read(fd, &byte, 1)) > 0 || (got < 0 && errno == EINTR))
      ;
   close(fd);
}

} // namespace ZELK
