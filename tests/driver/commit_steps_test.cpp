// The commit's file operations made to fail, or the run stopped as a kill would stop it, at
// each of its steps in turn, through the seam of those operations (DirectoryFiles), from each
// starting state: no previous outputs, the outputs only, the outputs and their ".old". After
// every fault the outputs are one whole set and the backups one whole set, the new ones only
// when the commit went through its last rename, and nothing of the commit is left once the
// next run has settled it.

#include <gtest/gtest.h>

#include "driver/commit.hpp"
#include "driver/directory_files.hpp"
#include "files_on_disk.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zkctest::committed_names;
using zkctest::read_file;
using zkctest::write_file;

const std::string session = "Dorir_session.hpp";

/// The real operations in a directory, but for the changes (renames, removals, writes)
/// counted from 0: those in failing fail with EIO and change nothing, and at kill_at the run
/// stops, as a kill stops it, before the change is made.
class StepFaults : public ZELK::DirectoryFiles
{
public:
   struct Killed
   {
   };

   StepFaults(int dir, std::set<int> failing = {}, int kill_at = -1)
      : real_(dir, ZELK::HoldPoints{}), failing_(failing), kill_at_(kill_at)
   {
   }

   bool exists(const std::string &name) override { return real_.exists(name); }
   int rename(const std::string &from, const std::string &to) override
   {
      return step("rename " + from + " " + to) ? EIO : real_.rename(from, to);
   }
   int remove(const std::string &name) override { return step("remove " + name) ? EIO : real_.remove(name); }
   int write_new(const std::string &name, const std::string &text) override
   {
      return step("write " + name) ? EIO : real_.write_new(name, text);
   }
   int read(const std::string &name, std::size_t most, std::string &text, mode_t &type) override
   {
      return real_.read(name, most, text, type);
   }

   /// The changes asked for so far, the failed ones and the one killed among them.
   const std::vector<std::string> &changes() const { return changes_; }

private:
   /// True when this change fails.
   bool step(const std::string &what)
   {
      const int at = static_cast<int>(changes_.size());
      changes_.push_back(what);
      if (at == kill_at_)
         throw Killed{};
      return failing_.count(at) > 0;
   }

   ZELK::DescriptorFiles real_;
   std::set<int> failing_;
   int kill_at_;
   std::vector<std::string> changes_;
};

enum class Start
{
   nothing,         // no previous outputs
   outputs,         // the outputs only
   outputs_and_old, // the outputs and their backups
};

const char *const start_names[] = {"no previous outputs", "outputs only", "outputs and .old"};

/// The six outputs of a run without a session role (which removes the session header, its
/// backup and its temporary) in a directory of the test's.
class CommitSteps : public ::testing::TestWithParam<Start>
{
protected:
   void SetUp() override
   {
      dir = zkctest::fresh_scratch_dir() / "out";
      fs::create_directories(dir);
      fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      for (const char *name : committed_names)
         outputs.push_back(name);
   }
   void TearDown() override { close(fd); }

   /// The directory as the run finds it at its commit: the previous set as the state says,
   /// and the run's temporaries.
   void prepare()
   {
      for (const auto &entry : fs::directory_iterator(dir))
         fs::remove_all(entry.path());
      for (std::string name : outputs)
         write_file(dir / (name + ".p2"), "new " + name);
      write_file(dir / (session + ".p2"), "");
      for (std::string name : with_session())
      {
         if (GetParam() != Start::nothing)
            write_file(dir / name, "previous " + name);
         if (GetParam() == Start::outputs_and_old)
            write_file(dir / (name + ".old"), "before that " + name);
      }
   }

   std::vector<std::string> with_session() const
   {
      std::vector<std::string> names(outputs);
      names.push_back(session);
      return names;
   }

   ZELK::Committed commit(ZELK::DirectoryFiles &files) const
   {
      return ZELK::commit_plan(files, "out/",
                               ZELK::plan_commit(files, outputs, {session + ".p2", session, session + ".old"}));
   }

   /// The file's text, or "-" when nothing stands there.
   std::string text_of(const std::string &name) const
   {
      return fs::exists(fs::symlink_status(dir / name)) ? read_file(dir / name) : "-";
   }

   /// The previous set and its backups, as the state made them, and with temporaries the
   /// new texts still under their temporary names; without a word on them, each temporary
   /// there or not.
   void expect_previous(std::optional<bool> with_temporaries) const
   {
      const bool had = GetParam() != Start::nothing, had_old = GetParam() == Start::outputs_and_old;
      for (const std::string &name : with_session())
      {
         EXPECT_EQ(text_of(name), had ? "previous " + name : "-") << name;
         EXPECT_EQ(text_of(name + ".old"), had_old ? "before that " + name : "-") << name;
      }
      for (const std::string &name : outputs)
      {
         const std::string temporary = text_of(name + ".p2");
         EXPECT_EQ(temporary, with_temporaries.value_or(temporary != "-") ? "new " + name : "-") << name;
      }
   }

   /// The new set, the previous one its backups, the session header gone with its backup.
   void expect_new() const
   {
      const bool had = GetParam() != Start::nothing;
      for (const std::string &name : outputs)
      {
         EXPECT_EQ(text_of(name), "new " + name) << name;
         EXPECT_EQ(text_of(name + ".old"), had ? "previous " + name : "-") << name;
         EXPECT_EQ(text_of(name + ".p2"), "-") << name;
      }
      for (const char *ending : {"", ".old", ".p2"})
         EXPECT_EQ(text_of(session + ending), "-") << ending;
   }

   /// Nothing of a commit is left: no backup set aside, no record, and but for a run killed
   /// as it renamed it into place, no record's temporary.
   void expect_settled(bool record_temporary = false) const
   {
      for (const auto &entry : fs::directory_iterator(dir))
      {
         const std::string name = entry.path().filename().string();
         EXPECT_EQ(name.find(".older"), std::string::npos) << name;
         if (!record_temporary || name != ".zkc-commit.p2")
         {
            EXPECT_EQ(name.find(".zkc-commit"), std::string::npos) << name;
         }
      }
   }

   /// The next run into the directory settles what was left.
   void recover() const
   {
      StepFaults files(fd);
      EXPECT_TRUE(ZELK::recover_commit(files, "out/"));
   }

   /// The changes of a whole commit from the state.
   std::vector<std::string> all_changes()
   {
      prepare();
      StepFaults files(fd);
      EXPECT_EQ(commit(files), ZELK::Committed::done);
      return files.changes();
   }

   /// The number of changes up to the record's being in place.
   static std::size_t recorded_at(const std::vector<std::string> &changes)
   {
      return static_cast<std::size_t>(std::find(changes.begin(), changes.end(), "rename .zkc-commit.p2 .zkc-commit") -
                                      changes.begin() + 1);
   }

   /// The number of changes up to the commit's last rename of a temporary into place.
   static std::size_t renames_of(const std::vector<std::string> &changes)
   {
      std::size_t last = 0;
      for (std::size_t i = 0; i < changes.size(); ++i)
         if (changes[i].rfind("rename Dorir_", 0) == 0 && changes[i].find(".p2 ") != std::string::npos)
            last = i + 1;
      return last;
   }

   fs::path dir;
   int fd = -1;
   std::vector<std::string> outputs;
};

// One step fails: the commit is undone (its temporaries left to the run, which removes them)
// or, once every output is in place, the clearing up is left to the next run.
TEST_P(CommitSteps, EachStepFailingInTurn)
{
   const std::vector<std::string> changes = all_changes();
   const std::size_t placed = renames_of(changes);
   for (std::size_t k = 0; k < changes.size(); ++k)
   {
      SCOPED_TRACE(std::string(start_names[static_cast<int>(GetParam())]) + ", failing: " + changes[k]);
      prepare();
      StepFaults files(fd, {static_cast<int>(k)});
      testing::internal::CaptureStderr();
      const ZELK::Committed committed = commit(files);
      EXPECT_NE(testing::internal::GetCapturedStderr(), "");
      if (k < placed)
      {
         EXPECT_EQ(committed, ZELK::Committed::undone);
         expect_previous(true);
         expect_settled();
      }
      else
      {
         EXPECT_EQ(committed, ZELK::Committed::unfinished);
         recover();
         expect_new();
         expect_settled();
      }
   }
   EXPECT_GE(changes.size(), 3 * outputs.size());
}

// A step fails, and so does a step of undoing it: the commit is left to the next run,
// which undoes the rest.
TEST_P(CommitSteps, UndoingFailsToo)
{
   const std::vector<std::string> changes = all_changes();
   const std::size_t placed = renames_of(changes);
   for (std::size_t k = recorded_at(changes); k < placed; ++k)
      for (std::size_t m = k + 1;; ++m)
      {
         SCOPED_TRACE(std::string(start_names[static_cast<int>(GetParam())]) + ", failing: " + changes[k] +
                      ", then undoing step " + std::to_string(m - k));
         prepare();
         StepFaults files(fd, {static_cast<int>(k), static_cast<int>(m)});
         testing::internal::CaptureStderr();
         const ZELK::Committed committed = commit(files);
         testing::internal::GetCapturedStderr();
         if (files.changes().size() <= m)
         {
            EXPECT_EQ(committed, ZELK::Committed::undone); // the undoing is over
            break;
         }
         EXPECT_EQ(committed, ZELK::Committed::left) << files.changes()[m];
         recover();
         expect_previous(false);
         expect_settled();
      }
}

// The run is killed before a step: the next run undoes the commit, unless every output was
// in place, when it clears up; and so it does when a step of that fails, once more. Killed
// before its record was in place, the run leaves its temporaries, which the next run replaces.
TEST_P(CommitSteps, KilledAtEachStepAndSettledByTheNextRun)
{
   const std::vector<std::string> changes = all_changes();
   const std::size_t recorded = recorded_at(changes), placed = renames_of(changes);
   for (std::size_t k = 0; k < changes.size(); ++k)
      for (int m = -1;; ++m)
      {
         SCOPED_TRACE(std::string(start_names[static_cast<int>(GetParam())]) + ", killed at: " + changes[k] +
                      (m < 0 ? std::string() : ", the settling failing at " + std::to_string(m)));
         prepare();
         StepFaults killed(fd, {}, static_cast<int>(k));
         EXPECT_THROW(commit(killed), StepFaults::Killed);
         if (m >= 0)
         {
            StepFaults failing(fd, {m});
            testing::internal::CaptureStderr();
            const bool settled = ZELK::recover_commit(failing, "out/");
            testing::internal::GetCapturedStderr();
            if (settled && failing.changes().size() <= static_cast<std::size_t>(m))
               break; // settling went by without the fault
            EXPECT_FALSE(settled);
         }
         recover();
         // a temporary that the settling failed to remove stays
         if (k < placed)
            expect_previous(m >= 0 ? std::nullopt : std::optional<bool>(k < recorded));
         else
            expect_new();
         expect_settled(k + 1 == recorded);
      }
}

// Killed in the middle of moving an output, whose temporary is then removed by hand: no
// backup is lost, and the outputs are the previous ones.
TEST_P(CommitSteps, KilledAndATemporaryRemovedByHand)
{
   const std::vector<std::string> changes = all_changes();
   const std::size_t placed = renames_of(changes);
   for (std::size_t k = 0; k < placed; ++k)
   {
      SCOPED_TRACE(std::string(start_names[static_cast<int>(GetParam())]) + ", killed at: " + changes[k]);
      prepare();
      StepFaults killed(fd, {}, static_cast<int>(k));
      EXPECT_THROW(commit(killed), StepFaults::Killed);
      // the output of the step killed, or of the last step done
      std::string moving;
      for (const std::string &name : outputs)
         if (changes[k].find(" " + name) != std::string::npos)
            moving = name;
      if (moving.empty())
         continue; // killed before the first rename
      fs::remove(dir / (moving + ".p2"));
      recover();
      const bool had = GetParam() != Start::nothing, had_old = GetParam() == Start::outputs_and_old;
      for (const std::string &name : outputs)
      {
         EXPECT_EQ(text_of(name), had ? "previous " + name : "-") << name;
         EXPECT_EQ(text_of(name + ".old"), had_old ? "before that " + name : "-") << name;
      }
      expect_settled();
   }
}

// What the seam sees of a whole commit: each output's three steps, in order, after the
// record and before its removal.
TEST_P(CommitSteps, TheStepsOfAWholeCommit)
{
   const std::vector<std::string> changes = all_changes();
   std::vector<std::string> expected;
   const bool had = GetParam() != Start::nothing, had_old = GetParam() == Start::outputs_and_old;
   for (const std::string &name : outputs)
      expected.push_back("remove " + name + ".older");
   expected.push_back("write .zkc-commit.p2");
   expected.push_back("rename .zkc-commit.p2 .zkc-commit");
   for (const std::string &name : outputs)
   {
      if (had_old)
         expected.push_back("rename " + name + ".old " + name + ".older");
      if (had)
         expected.push_back("rename " + name + " " + name + ".old");
      expected.push_back("rename " + name + ".p2 " + name);
   }
   for (const std::string &name : outputs)
      if (had_old)
         expected.push_back("remove " + name + ".older");
   for (const char *ending : {".p2", "", ".old"})
      expected.push_back("remove " + session + ending);
   expected.push_back("remove .zkc-commit");
   EXPECT_EQ(changes, expected);
   expect_new();
   expect_settled();
}

std::string case_name(const ::testing::TestParamInfo<Start> &info)
{
   const char *const names[] = {"NoPreviousOutputs", "OutputsOnly", "OutputsAndOld"};
   return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(From, CommitSteps, ::testing::Values(Start::nothing, Start::outputs, Start::outputs_and_old),
                         case_name);

} // namespace
