// What someone else put in the output directory: zkc touches no file that is not its own,
// reads nothing through a link, never waits on a FIFO and never reads without a bound,
// whatever stands in place of its lock's note, and a directory swapped while a run holds it
// gets nothing of the run.

#include <gtest/gtest.h>

#include "example_folder.hpp"
#include "files_on_disk.hpp"
#include "held_run.hpp"
#include "time_scale.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zkctest::committed_names;
using zkctest::read_file;
using zkctest::write_file;

// for each awaited event on a busy machine, times ZKC_TIME_SCALE on a slower one
const int patience_ms = 120000 * zkctest::time_scale();

/// Every name in a directory, with a file's size or what else it is.
std::map<std::string, std::string> listing(const fs::path &dir)
{
   std::map<std::string, std::string> entries;
   for (const auto &entry : fs::directory_iterator(dir))
   {
      const fs::file_status st = fs::symlink_status(entry.path());
      entries[entry.path().filename().string()] = fs::is_symlink(st) ? "link"
                                                  : fs::is_regular_file(st)
                                                     ? std::to_string(fs::file_size(entry.path()))
                                                     : "other";
   }
   return entries;
}

/// Holds zkc's lock on a directory, as a run would, until released.
class LockHolder
{
public:
   explicit LockHolder(const fs::path &dir) : fd_(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
   {
      EXPECT_EQ(flock(fd_, LOCK_EX), 0) << dir;
   }
   ~LockHolder() { release(); }
   void release()
   {
      if (fd_ >= 0)
         close(fd_);
      fd_ = -1;
   }

private:
   int fd_;
};

using PlantedFiles = zkctest::ExampleFolder;

// Whatever stands in place of the holder's note, the run that waits says no more than that
// another process holds the directory, and gets the lock once the holder ends.
TEST_F(PlantedFiles, NothingInPlaceOfTheLockNoteStopsARun)
{
   write_file(dir / "target.txt", "777\n");
   struct Case
   {
      const char *name;
      std::function<void(const fs::path &)> plant;
   } const cases[] = {
      {"fifo", [](const fs::path &note) { ASSERT_EQ(mkfifo(note.c_str(), 0644), 0); }},
      {"endless", [](const fs::path &note) { fs::create_symlink("/dev/zero", note); }},
      {"link", [this](const fs::path &note) { fs::create_symlink(dir / "target.txt", note); }},
      {"directory", [](const fs::path &note) { fs::create_directories(note / "inside"); }},
      {"huge", [](const fs::path &note) { write_file(note, std::string(1 << 20, '7') + "\n"); }},
      {"words", [](const fs::path &note) { write_file(note, "12ab\n"); }},
   };
   std::vector<std::unique_ptr<LockHolder>> holders;
   std::vector<pid_t> runs;
   for (const Case &c : cases)
   {
      const fs::path out = dir / c.name;
      fs::create_directories(out);
      holders.emplace_back(new LockHolder(out));
      c.plant(out / ".zkc-lock");
      runs.push_back(zkctest::spawn({ZKC_BINARY, "-o", out.string(), (dir / "dorir.xml").string()}, environ,
                                    dir / (std::string(c.name) + ".log")));
   }
   // all wait at once, each saying so after 2 seconds
   const std::string said = "waiting for the output directory '";
   const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
   for (const Case &c : cases)
      while (read_file(dir / (std::string(c.name) + ".log")).find("\n") == std::string::npos &&
             std::chrono::steady_clock::now() < until)
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
   for (std::size_t i = 0; i < std::size(cases); ++i)
   {
      SCOPED_TRACE(cases[i].name);
      const fs::path out = dir / cases[i].name;
      EXPECT_EQ(read_file(dir / (std::string(cases[i].name) + ".log")),
                said + out.string() + "/', locked by another process\n");
      holders[i]->release();
      EXPECT_EQ(zkctest::Hold::wait_for(runs[i]), 0);
      // the note goes with the run, unless it is a directory, which is not zkc's to remove
      EXPECT_EQ(fs::exists(fs::symlink_status(out / ".zkc-lock")),
                fs::is_directory(fs::symlink_status(out / ".zkc-lock")));
      EXPECT_TRUE(fs::exists(out / "Dorir_types.cpp"));
   }
   EXPECT_EQ(read_file(dir / "target.txt"), "777\n");
}

// The installed zkc has no hold points: it neither writes to nor waits on what
// ZKC_TEST_HOLD names.
TEST_F(PlantedFiles, TheInstalledZkcHoldsNowhere)
{
   write_file(dir / "hold", "mine\n");
   ASSERT_EQ(mkfifo((dir / "go").c_str(), 0644), 0);
   const zkctest::Outcome run = zkc("dorir.xml", "run", "ZKC_TEST_HOLD='" + dir.string() + "'");
   EXPECT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(read_file(dir / "hold"), "mine\n");
}

// -o names a symbolic link that is pointed elsewhere while the run holds the directory: the
// run goes on in the directory it opened, and leaves nothing in the other.
TEST_F(PlantedFiles, ADirectorySwappedDuringTheRunGetsNothing)
{
   fs::create_directories(dir / "first");
   fs::create_directories(dir / "second");
   fs::create_symlink("first", dir / "out");
   for (const char *point : {"first pass file created", "temporaries created"})
   {
      SCOPED_TRACE(point);
      fs::remove(dir / "out");
      fs::create_symlink("first", dir / "out");
      zkctest::Hold hold(dir, patience_ms);
      const pid_t pid = zkctest::spawn({ZKC_HELD_BINARY, "-o", (dir / "out").string(), (dir / "dorir.xml").string()},
                                       hold.environment(), dir / "run.log");
      int ended = -1;
      for (std::string at = hold.next(pid, &ended); at != point; at = hold.next(pid, &ended))
      {
         ASSERT_FALSE(at.empty()) << "the run ended (" << ended << ") before the point";
         ASSERT_TRUE(hold.release(pid, &ended)) << at;
      }
      fs::remove(dir / "out");
      fs::create_symlink("second", dir / "out");
      while (hold.release(pid, &ended) && !hold.next(pid, &ended).empty())
         ;
      EXPECT_EQ(ended >= 0 ? ended : zkctest::Hold::wait_for(pid), 0) << read_file(dir / "run.log");
      EXPECT_TRUE(fs::is_empty(dir / "second"));
      std::map<std::string, std::string> files = listing(dir / "first");
      for (const char *name : committed_names)
         EXPECT_EQ(files.erase(name), 1u) << name;
      for (const auto &left : files)
         EXPECT_EQ(left.first.substr(left.first.size() - 4), ".old") << left.first;
   }
}

} // namespace
