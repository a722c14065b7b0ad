#pragma once
// Two runs into one output directory take turns: an exclusive advisory lock on the open
// directory, held for the object's lifetime. The holder records its process id in the
// file ".zkc-lock" of the directory, so that a run that has waited 2 seconds can say once
// which process holds it; it then waits on. That file is only a note: it is written
// afresh, never through a link, and read at most a few bytes and only when it is a
// regular file, so that nothing planted in its place can stop a run, hold it up or be
// written through.

#include "driver/output_directory.hpp"

namespace ZELK {

/// The name of the holder's note in the output directory.
extern const char *const lock_note_name;

class DirectoryLock
{
public:
   /// Waits for the lock of the open directory; without an open directory no lock is held.
   explicit DirectoryLock(OutputDirectory &directory);
   ~DirectoryLock();
   DirectoryLock(const DirectoryLock &) = delete;
   DirectoryLock &operator=(const DirectoryLock &) = delete;
   bool held() const { return held_; }

private:
   OutputDirectory &directory_;
   bool held_ = false;
};

} // namespace ZELK
