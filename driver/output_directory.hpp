#pragma once
// The output directory of a run, opened once: every file the run writes, replaces or
// removes there is reached through this one descriptor, so that a directory swapped while
// the run goes on (a symbolic link given with -o pointed elsewhere) gets nothing of it.

#include <string>

#include "driver/directory_files.hpp"
#include "driver/hold_points.hpp"

namespace ZELK {

class OutputDirectory
{
public:
   /// Opens the directory named (the -o value, ending in '/'); without one there, the run's
   /// files fail to open with the reason kept in open_error().
   OutputDirectory(const std::string &name, HoldPoints holds);
   ~OutputDirectory();
   OutputDirectory(const OutputDirectory &) = delete;
   OutputDirectory &operator=(const OutputDirectory &) = delete;

   bool is_open() const { return fd_ >= 0; }
   /// The system's error number of the failed open, 0 when the directory is open.
   int open_error() const { return open_error_; }
   /// The directory's file descriptor, -1 when it could not be opened.
   int descriptor() const { return fd_; }
   /// As the user gave it, for messages.
   const std::string &name() const { return name_; }
   /// name in the directory as messages show it: the directory's name, then name.
   std::string shown(const std::string &name) const;
   DirectoryFiles &files() { return files_; }
   const HoldPoints &holds() const { return holds_; }

private:
   std::string name_;
   int open_error_ = 0; // before fd_, whose opening sets it
   int fd_ = -1;
   HoldPoints holds_;
   DescriptorFiles files_;
};

} // namespace ZELK
