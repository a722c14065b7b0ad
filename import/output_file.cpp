#include "import/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "common/diagnostics.hpp"
#include "common/file_kind.hpp"
#include "common/interruption.hpp"
#include "common/write_all.hpp"
#include "import/schema/report.hpp"

namespace ZELK {

namespace {

bool failed(const std::string &path, const std::string &what, Report &report)
{
   error_in(report, path, what + errno_text(errno));
   return false;
}

/// False, with the error reported, when something other than a regular file stands at path.
bool nothing_or_regular_file(const std::string &path, struct stat &st, bool &exists, Report &report)
{
   // a path that cannot be examined (a missing folder) is reported by the writing itself
   exists = ::lstat(path.c_str(), &st) == 0;
   if (!exists || S_ISREG(st.st_mode))
      return true;
   if (S_ISLNK(st.st_mode))
      error_in(report, path, "is a symbolic link; it is not replaced, nor what it points to");
   else
      error_in(report, path, std::string("is ") + file_kind(st.st_mode) + ", not a regular file; it is not replaced");
   return false;
}

/// The temporary made exclusively beside path: path.import-PID, or with a count after
/// it should a run of the same process number have left that name behind.
int make_temporary(const std::string &path, std::string &temporary)
{
   const std::string stem(path + ".import-" + std::to_string(::getpid()));
   for (int attempt = 0; attempt < 100; ++attempt)
   {
      temporary = attempt == 0 ? stem : stem + "-" + std::to_string(attempt);
      InterruptionsHeld hold;
      const int fd = open_exclusive_at(AT_FDCWD, temporary, 0666);
      if (fd >= 0)
      {
         forget_interruption_removals(); // one temporary at a time
         remove_on_interruption(temporary);
         return fd;
      }
      if (errno != EEXIST)
         break;
   }
   return -1;
}

/// Removes the temporary after a failure; one that stays is reported too.
void remove_temporary(const std::string &path, const std::string &temporary, Report &report)
{
   if (::unlink(temporary.c_str()) != 0 && errno != ENOENT)
      failed(path, "cannot remove the temporary '" + temporary + "'", report);
   forget_interruption_removals();
}

} // namespace

bool output_may_be_replaced(const std::string &path, const std::vector<std::string> &inputs, Report &report)
{
   struct stat out;
   bool exists = false;
   if (!nothing_or_regular_file(path, out, exists, report))
      return false;
   if (!exists)
      return true;
   for (const std::string &input : inputs)
   {
      struct stat in;
      if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
      {
         error_in(report, path, "is the input file '" + input + "'; it is not overwritten");
         return false;
      }
   }
   return true;
}

bool write_output(const std::string &path, const std::string &text, Report &report)
{
   if (path.empty())
   {
      std::cout << text << std::flush;
      if (!std::cout)
         return failed("zkc-import", "cannot write the standard output", report);
      return true;
   }
   std::string temporary;
   const int fd = make_temporary(path, temporary);
   if (fd < 0)
      return failed(path, "cannot write '" + temporary + "'", report);
   if (!write_and_close(fd, text))
   {
      failed(path, "cannot write '" + temporary + "'", report);
      remove_temporary(path, temporary, report);
      return false;
   }
   InterruptionsHeld hold; // renamed and forgotten as one step
   struct stat st;
   bool exists = false;
   if (!nothing_or_regular_file(path, st, exists, report))
   {
      remove_temporary(path, temporary, report);
      return false;
   }
   if (std::rename(temporary.c_str(), path.c_str()) != 0)
   {
      failed(path, "cannot rename '" + temporary + "' to it", report);
      remove_temporary(path, temporary, report);
      return false;
   }
   forget_interruption_removals();
   return true;
}

} // namespace ZELK
