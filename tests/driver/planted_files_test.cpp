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

/// The previous outputs and their backups in out.
void previous_set(const fs::path &out)
{
   for (const char *name : committed_names)
   {
      write_file(out / name, std::string("previous ") + name + "\n");
      write_file(out / (std::string(name) + ".old"), std::string("before that ") + name + "\n");
   }
}

// Anything but zkc's own record under its name is refused whole, before anything else,
// with or without a schema, and with -d: one error naming it and what is wrong, status 1,
// and nothing done, in the output directory or outside it.
TEST_F(PlantedFiles, ARecordThatIsNotZkcsIsRefusedWhole)
{
   const std::string heading = "zkc commit record 1\n";
   const fs::path record = dir / "out" / ".zkc-commit";
   struct Case
   {
      std::string name;
      std::function<void()> plant;
      std::string what; // what is wrong with it
   } const cases[] = {
      {"outside", [&] { write_file(record, heading + "remove ../victim\n"); },
       "line 2 names '../victim', which is no file of an output set"},
      {"absolute", [&] { write_file(record, heading + "remove " + (dir / "victim").string() + "\n"); },
       "line 2 names '" + (dir / "victim").string() + "', which is no file of an output set"},
      {"outside output",
       [&] {
          write_file(dir / "victim.p2", "planted\n");
          write_file(record, heading + "output NN ../victim\n");
       },
       "line 2 names '../victim', which is no file of an output set"},
      {"outside output and backup",
       [&] {
          write_file(dir / "victim.p2", "planted\n");
          write_file(dir / "victim.old", "victim's backup\n");
          write_file(record, heading + "output YY ../victim\n");
       },
       "line 2 names '../victim', which is no file of an output set"},
      {"no output's file",
       [&] {
          write_file(dir / "out" / "notes.txt", "notes\n");
          write_file(record, heading + "remove notes.txt\n");
       },
       "line 2 names 'notes.txt', which is no file of an output set"},
      {"no output",
       [&] {
          write_file(dir / "out" / "notes.txt", "notes\n");
          write_file(dir / "out" / "notes.txt.p2", "planted\n");
          write_file(record, heading + "output NN notes.txt\n");
       },
       "line 2 names 'notes.txt', which is no file of an output set"},
      {"link",
       [&] {
          write_file(dir / "record", heading + "remove Dorir_types.cpp\n");
          fs::create_symlink(dir / "record", record);
       },
       "a symbolic link"},
      {"fifo", [&] { ASSERT_EQ(mkfifo(record.c_str(), 0644), 0); }, "a FIFO"},
      {"directory", [&] { fs::create_directories(record / "inside"); }, "a directory"},
      {"larger",
       [&] {
          // read no further than 64 KiB, its line across that would remove a backup
          const std::string cut = "remove Dorir_types.cpp.old";
          std::string text = heading + "remove " + std::string(65536 - heading.size() - 8 - cut.size(), 'x') + "\n";
          text += cut + ".do-not-cut-here\n";
          while (text.size() <= (1 << 20))
             text += "remove Dorir_types.cpp.p2\n";
          write_file(record, text);
       },
       "larger than 1 MiB"},
      {"cut", [&] { write_file(record, heading + "remove Dorir_types.cpp.old"); }, "its last line is cut short"},
   };
   for (const Case &c : cases)
      for (const char *args : {"-o out dorir.xml", "-o out nosuch.xml", "-d -o out dorir.xml"})
      {
         SCOPED_TRACE(c.name + ": " + args);
         for (const char *name : {"out", "victim", "victim.p2", "victim.old", "record"})
            fs::remove_all(dir / name);
         fs::create_directories(dir / "out");
         previous_set(dir / "out");
         write_file(dir / "victim", "victim\n");
         c.plant();
         const auto before = listing(dir / "out");
         const auto around = listing(dir);
         const zkctest::Outcome run = zkc(args);
         EXPECT_EQ(run.status, 1);
         EXPECT_EQ(run.out, "");
         EXPECT_EQ(run.err, "Error: 'out/.zkc-commit' is no record of an unfinished commit (" + c.what +
                               "); remove it to go on\n");
         EXPECT_EQ(listing(dir / "out"), before);
         EXPECT_EQ(listing(dir), around);
         EXPECT_EQ(read_file(dir / "victim"), "victim\n");
      }
   // removed, as the README says, the next run goes on
   fs::remove_all(dir / "out" / ".zkc-commit");
   EXPECT_EQ(zkc("-o out dorir.xml").status, 0);
   // a record of 1 MiB is one
   std::string text = heading;
   while (text.size() + 26 + 40 < (1 << 20))
      text += "remove Dorir_types.cpp.p2\n";
   text += "remove " + std::string((1 << 20) - text.size() - 21, 'D') + "_types.cpp.p2\n";
   ASSERT_EQ(text.size(), 1u << 20);
   write_file(record, text);
   const zkctest::Outcome at_the_bound = zkc("-o out dorir.xml");
   EXPECT_EQ(at_the_bound.status, 0) << at_the_bound.err;
   EXPECT_FALSE(fs::exists(record));
}

// A commit that cannot start (a directory where its record's temporary, a backup set aside
// or a temporary goes) fails, and leaves no temporary and the previous set whole.
TEST_F(PlantedFiles, ACommitThatCannotStartLeavesNoTemporaries)
{
   struct Case
   {
      const char *in_the_way;
      const char *err;
   } const cases[] = {
      {".zkc-commit.p2", "Error writing file 'out/.zkc-commit.p2' (Is a directory)\n"},
      {"Dorir_traits.cpp.older", "Error removing file 'Dorir_traits.cpp.older' (Is a directory)\n"},
      {"Dorir_classes.hpp.p2", "Error opening file 'out/Dorir_classes.hpp.p2' (Is a directory)\n"},
   };
   for (const Case &c : cases)
   {
      SCOPED_TRACE(c.in_the_way);
      fs::remove_all(dir / "out");
      fs::create_directories(dir / "out" / c.in_the_way / "inside");
      previous_set(dir / "out");
      const auto before = listing(dir / "out");
      const zkctest::Outcome run = zkc("-o out dorir.xml");
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, c.err);
      EXPECT_EQ(listing(dir / "out"), before);
   }
}

} // namespace
