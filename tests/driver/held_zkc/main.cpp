// zkc as the tests build it: the program itself, held at each of its hold points when
// ZKC_TEST_HOLD names a folder holding two FIFOs, "hold" and "go". At each point the run
// writes the point's name to "hold" and then waits until "go" has been opened for writing
// and closed again (tests/driver/held_run.hpp is the test's side). Never installed: the
// installed zkc holds nowhere and reads no such variable.

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "driver/console.hpp"
#include "driver/driver.hpp"

namespace {

void wait_for_test_hold(const char *point)
{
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
   while ((got = read(fd, &byte, 1)) > 0 || (got < 0 && errno == EINTR))
      ;
   close(fd);
}

} // namespace

int main(int argc, char **argv)
{
   ZELK::guard_standard_streams();
   return ZELK::run_zkc(argc, argv, ZELK::HoldPoints{wait_for_test_hold});
}
