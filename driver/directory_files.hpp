#pragma once
// The file operations a run makes in its output directory to commit its outputs and to
// take its turn: every one relative to the directory opened once, none through a symbolic
// link, none that can wait on a FIFO. DirectoryFiles is the seam; a test puts its own in
// place to make any step fail, or to stop the run there as a kill would.

#include <cstddef>
#include <string>

#include <sys/types.h>

#include "driver/hold_points.hpp"

namespace ZELK {

class DirectoryFiles
{
public:
   virtual ~DirectoryFiles() = default;

   /// True when anything stands at name (a symbolic link itself counts).
   virtual bool exists(const std::string &name) = 0;
   /// Renames from to to, replacing what stands there; 0 or the system's error number.
   virtual int rename(const std::string &from, const std::string &to) = 0;
   /// Removes name (a symbolic link itself, never its target); 0, also when nothing stands
   /// there, or the system's error number.
   virtual int remove(const std::string &name) = 0;
   /// name created afresh holding text: whatever stands there removed first, the file then
   /// created exclusively; 0 or the system's error number, nothing left at name then.
   virtual int write_new(const std::string &name, const std::string &text) = 0;
   /// What stands at name, in type (the st_mode bits of its kind), and for a regular file
   /// up to most bytes of it in text; 0, or the system's error number (ENOENT: nothing
   /// there, ELOOP: a symbolic link, which is never followed).
   virtual int read(const std::string &name, std::size_t most, std::string &text, mode_t &type) = 0;
};

/// The operations on the directory open at a file descriptor, each change waiting first at
/// the hold point of its name ("rename a b", "remove a", "write a") when holds are given.
class DescriptorFiles final : public DirectoryFiles
{
public:
   DescriptorFiles(int directory, HoldPoints holds) : directory_(directory), holds_(holds) {}

   int descriptor() const { return directory_; }

   bool exists(const std::string &name) override;
   int rename(const std::string &from, const std::string &to) override;
   int remove(const std::string &name) override;
   int write_new(const std::string &name, const std::string &text) override;
   int read(const std::string &name, std::size_t most, std::string &text, mode_t &type) override;

private:
   int directory_;
   HoldPoints holds_;
};

} // namespace ZELK
