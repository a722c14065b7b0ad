/*
 * Carries out file operations relative to one open directory descriptor, each giving 0 or an error
 * number. Renames, removals and new files wait at their hold point first, so a run stopped there
 * has not yet made the change. Rename and remove clear errno beforehand, and EIO stands in for a
 * missing number, so a failure never comes out as 0.
 */
#include "driver/directory_files.hpp"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/write_all.hpp"
#include "engine/utilities.hpp"

namespace ZELK {

namespace {

/// 0 when done, else the error number.
int failure(bool done) { return done ? 0 : (errno != 0 ? errno : EIO); }

} // namespace

bool DescriptorFiles::exists(const std::string &name)
{
   struct stat st;
   return fstatat(directory_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int DescriptorFiles::rename(const std::string &from, const std::string &to)
{
   if (holds_.active())
      holds_.at("rename " + from + " " + to);
   errno = 0;
   return failure(renameat(directory_, from.c_str(), directory_, to.c_str()) == 0);
}

int DescriptorFiles::remove(const std::string &name)
{
   if (holds_.active())
      holds_.at("remove " + name);
   errno = 0;
   // A name already gone counts as removed, so a removal can be repeated.
   return failure(unlinkat(directory_, name.c_str(), 0) == 0 || errno == ENOENT);
}

int DescriptorFiles::write_new(const std::string &name, const std::string &text)
{
   if (holds_.active())
      holds_.at("write " + name);
   const int fd = create_new_at(directory_, name, 0644);
   if (fd < 0)
      return failure(false);
   if (write_and_close(fd, text))
      return 0;
   // Taken before the unlinkat below, which could overwrite errno.
   const int error = failure(false);
   unlinkat(directory_, name.c_str(), 0);
   return error;
}

int DescriptorFiles::read(const std::string &name, std::size_t most, std::string &text, mode_t &type)
{
   text.clear();
   type = 0;
   // never waiting: a FIFO opens at once without a writer, and is then seen to be no file
   const int fd = openat(directory_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
   if (fd < 0)
      return failure(false);
   struct stat st;
   int error = failure(fstat(fd, &st) == 0);
   if (error == 0)
      type = st.st_mode & S_IFMT;
   // Any other kind returns 0 with empty text, so a caller must check type too.
   if (error == 0 && S_ISREG(st.st_mode))
   {
      text.resize(most);
      const ssize_t got = read_full(fd, &text[0], most);
      error = failure(got >= 0);
      // Cut to what was read: with most 24, a 6-byte file gives 6 bytes.
      text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
   }
   static_cast<void>(close(fd)); // read only: its close loses nothing
   return error;
}

} // namespace ZELK
