#include "driver/directory_lock.hpp"

#include <cerrno>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include <sys/file.h>
#include <unistd.h>

#include "common/interruption.hpp"

namespace ZELK {

const char *const lock_note_name = ".zkc-lock";

namespace {

/// The process id that the holder noted, or empty when the note is none of zkc's.
std::string noted_holder(DirectoryFiles &files)
{
   std::string text;
   mode_t type = 0;
   if (files.read(lock_note_name, 24, text, type) != 0 || text.empty() || text.back() != '\n')
      return std::string();
   text.pop_back();
   if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
      return std::string();
   return text;
}

} // namespace

DirectoryLock::DirectoryLock(OutputDirectory &directory) : directory_(directory)
{
   const int fd = directory.descriptor();
   if (fd < 0)
      return;
   // a holder stopped (Ctrl-Z) or slow is named once the wait has lasted
   const auto said_at = std::chrono::steady_clock::now() + std::chrono::seconds(2);
   int locked;
   while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && (errno == EWOULDBLOCK || errno == EINTR) &&
          std::chrono::steady_clock::now() < said_at)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
   if (locked != 0 && errno == EWOULDBLOCK)
   {
      const std::string holder(noted_holder(directory.files()));
      std::cerr << "waiting for the output directory '" << directory.name() << "', locked by "
                << (holder.empty() ? std::string("another process") : "process " + holder) << '\n';
      while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR)
         ;
   }
   if (locked != 0)
      return;
   held_ = true;
   remove_on_interruption(fd, lock_note_name);
   directory.files().write_new(lock_note_name, std::to_string(getpid()) + "\n");
}

DirectoryLock::~DirectoryLock()
{
   // the lock itself goes with the descriptor, when the directory is closed
   if (held_)
      directory_.files().remove(lock_note_name);
}

} // namespace ZELK
