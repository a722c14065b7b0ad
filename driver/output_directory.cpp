/*
 * Opens the run's output directory once and holds its descriptor until the object goes, keeping
 * the reason when it cannot be opened.
 */
#include "driver/output_directory.hpp"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "engine/utilities.hpp"

namespace ZELK {

namespace {

int open_directory(const std::string &name, int &error)
{
   errno = 0;
   const int fd = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
   error = fd < 0 ? errno : 0;
   return fd;
}

} // namespace

// Members are initialised in the order they are declared: open_error_ before the opening that
// writes to it, and files_ after the fd_ it takes.
OutputDirectory::OutputDirectory(const std::string &name, HoldPoints holds)
   : name_(name), open_error_(0), fd_(open_directory(name, open_error_)), holds_(holds), files_(fd_, holds)
{
}

OutputDirectory::~OutputDirectory()
{
   if (fd_ >= 0)
      static_cast<void>(close(fd_)); // a directory's descriptor: nothing is written through it
}

std::string OutputDirectory::shown(const std::string &name) const
{
   std::string path(name_);
   return CheckAddTrailingSlash(path) + name;
}

} // namespace ZELK
