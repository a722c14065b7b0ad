// zkc interrupted by SIGINT, SIGTERM or SIGHUP during the first pass, the writes and the
// commit. The run is held at each moment by its hold points (ZKC_TEST_HOLD), so that the
// signal arrives at that moment however loaded the machine is.

#include <gtest/gtest.h>

#include "files_on_disk.hpp"
#include "held_run.hpp"
#include "time_scale.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// for each awaited event on a busy machine, times ZKC_TIME_SCALE on a slower one
const int patience_ms = 120000 * zkctest::time_scale();

using zkctest::committed_names;

using zkctest::read_file;
using zkctest::write_file;

/// A FIX 4.4 schema of 400 messages with 120 fields each: its first pass file and its
/// traits source are megabytes long, far more than a pipe holds.
std::string large_schema()
{
   const int messages = 400, fields = 1500, per_message = 120;
   std::string text = "<fix major='4' minor='4' servicepack='0'>\n <header>\n"
                      "  <field name='BeginString' required='Y'/>\n  <field name='BodyLength' required='Y'/>\n"
                      "  <field name='MsgType' required='Y'/>\n </header>\n <trailer>\n"
                      "  <field name='CheckSum' required='Y'/>\n </trailer>\n <messages>\n";
   for (int m = 0; m < messages; ++m)
   {
      text += "  <message name='Msg" + std::to_string(m) + "' msgtype='U" + std::to_string(m) + "' msgcat='app'>\n";
      for (int j = 0; j < per_message; ++j)
         text += "   <field name='Field" + std::to_string((m * 7 + j) % fields) + "' required='N'/>\n";
      text += "  </message>\n";
   }
   text += " </messages>\n <fields>\n  <field number='8' name='BeginString' type='STRING'/>\n"
           "  <field number='9' name='BodyLength' type='LENGTH'/>\n"
           "  <field number='10' name='CheckSum' type='STRING'/>\n"
           "  <field number='35' name='MsgType' type='STRING'>\n";
   for (int m = 0; m < messages; ++m)
      text += "   <value enum='U" + std::to_string(m) + "' description='MSG" + std::to_string(m) + "'/>\n";
   text += "  </field>\n";
   for (int f = 0; f < fields; ++f)
      text += "  <field number='" + std::to_string(5000 + f) + "' name='Field" + std::to_string(f) + "' type='" +
              (f % 2 ? "INT" : "STRING") + "'/>\n";
   return text + " </fields>\n</fix>\n";
}

/// Every entry of a directory: a file by its bytes, anything else by its kind.
std::map<std::string, std::string> snapshot(const fs::path &dir)
{
   std::map<std::string, std::string> entries;
   for (const auto &entry : fs::directory_iterator(dir))
   {
      const std::string name = entry.path().filename().string();
      if (entry.is_fifo())
         entries[name] = "<pipe>";
      else if (entry.is_directory())
         entries[name] = "<directory>";
      else
         entries[name] = read_file(entry.path());
   }
   return entries;
}

/// True while another process holds the directory lock of zkc.
bool directory_locked(const fs::path &dir)
{
   const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
   if (fd < 0)
      return false;
   const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
   close(fd);
   return locked;
}

enum class Moment
{
   first_pass,         // writing the first pass file
   writes,             // writing the temporaries
   per_message_writes, // with -m, writing the last chunk, the temporaries of every message made
   commit,             // between the renames of the commit
};

struct Case
{
   const char *name;
   Moment moment;
   int signal_number;
   bool retain;
};

class Interruption : public ::testing::TestWithParam<Case>
{
protected:
   void SetUp() override
   {
      base = zkctest::fresh_scratch_dir();
      out = base / "out";
      fs::create_directories(out);
      schema = base / "large.xml";
      write_file(schema, large_schema());
      // the previous outputs and their backups
      for (const char *name : committed_names)
      {
         write_file(out / name, std::string("previous ") + name + "\n");
         write_file(out / (std::string(name) + ".old"), std::string("before that ") + name + "\n");
      }
      hold.reset(new zkctest::Hold(base, patience_ms));
   }

   void TearDown() override
   {
      if (pid > 0 && kill(pid, SIGKILL) == 0)
         zkctest::Hold::wait_for(pid);
   }

   /// Starts zkc on the large schema into the output directory, held at its hold points,
   /// the three signals at their defaults (but those in ignored, which are ignored) and
   /// none blocked.
   void start(const std::vector<std::string> &options, const std::vector<int> &ignored = {})
   {
      std::vector<std::string> args = {ZKC_HELD_BINARY, "-o", out.string()};
      args.insert(args.end(), options.begin(), options.end());
      args.push_back(schema.string());
      const std::vector<char *> argv = zkctest::argv_of(args);

      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      const std::string out_log = (base / "run.out").string(), err_log = (base / "run.err").string();
      posix_spawn_file_actions_addopen(&actions, 1, out_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      posix_spawn_file_actions_addopen(&actions, 2, err_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      posix_spawnattr_t attr;
      posix_spawnattr_init(&attr);
      sigset_t defaults, none;
      sigemptyset(&defaults);
      sigemptyset(&none);
      for (int signal_number : {SIGINT, SIGTERM, SIGHUP})
         sigaddset(&defaults, signal_number);
      for (int signal_number : ignored)
      {
         sigdelset(&defaults, signal_number);
         signal(signal_number, SIG_IGN); // inherited as ignored
      }
      posix_spawnattr_setsigdefault(&attr, &defaults);
      posix_spawnattr_setsigmask(&attr, &none);
      posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
      ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), hold->environment()), 0);
      for (int signal_number : ignored)
         signal(signal_number, SIG_DFL);
      posix_spawnattr_destroy(&attr);
      posix_spawn_file_actions_destroy(&actions);
   }

   /// Lets the run go on to the named hold point, at which it then holds.
   void hold_at(const std::string &point)
   {
      int ended = -1;
      for (std::string at = hold->next(pid, &ended); at != point; at = hold->next(pid, &ended))
      {
         ASSERT_FALSE(at.empty()) << "the run ended (" << ended << ") before " << point;
         ASSERT_TRUE(hold->release(pid, &ended)) << at;
      }
   }

   /// Signals the run, which must hold the directory lock until then and end with
   /// 128 + the signal's number, the lock released; meanwhile lets it go on.
   void interrupt(int signal_number)
   {
      EXPECT_TRUE(directory_locked(out));
      ASSERT_EQ(kill(pid, signal_number), 0);
      int ended = -1;
      while (ended < 0 && hold->release(pid, &ended) && !hold->next(pid, &ended).empty())
         ;
      EXPECT_EQ(ended >= 0 ? ended : zkctest::Hold::wait_for(pid), 128 + signal_number) << read_file(base / "run.err");
      pid = -1;
      EXPECT_FALSE(directory_locked(out));
   }

   fs::path base, out, schema;
   std::unique_ptr<zkctest::Hold> hold;
   pid_t pid = -1;
};

TEST_P(Interruption, LeavesNoTemporaryAndThePreviousOutputs)
{
   const Case &c = GetParam();
   std::vector<std::string> options;
   if (c.retain)
      options.push_back("-r");
   if (c.moment == Moment::per_message_writes)
      options.push_back("-m");
   const std::string first_pass_file = "large.xml.p1";
   auto expected = snapshot(out);
   start(options);
   if (c.moment != Moment::commit)
   {
      hold_at(c.moment == Moment::first_pass ? "first pass file created"
              : c.moment == Moment::writes   ? "temporaries created"
                                             : "temporary created Dorir_classes_16.cpp");
      interrupt(c.signal_number);
      auto after = snapshot(out);
      // with -r the first pass file, finished or not, is the user's to keep
      EXPECT_EQ(after.erase(first_pass_file), c.retain ? 1u : 0u);
      EXPECT_EQ(after, expected);
   }
   else
   {
      // in the middle of the commit: the traits source is in place, the classes source not yet
      hold_at("rename Dorir_classes.cpp.old Dorir_classes.cpp.older");
      EXPECT_EQ(read_file(out / "Dorir_traits.cpp.old"), "previous Dorir_traits.cpp\n");
      interrupt(c.signal_number);
      // the commit went to its end, and the run ended there: no totals
      EXPECT_EQ(read_file(base / "run.err"), "");
      for (const char *name : committed_names)
      {
         EXPECT_EQ(read_file(out / (std::string(name) + ".old")), std::string("previous ") + name + "\n") << name;
         EXPECT_EQ(read_file(out / name).rfind("previous", 0), std::string::npos) << name;
      }
      for (const auto &entry : snapshot(out))
         EXPECT_EQ(entry.first.find(".p"), std::string::npos) << entry.first;
      EXPECT_EQ(snapshot(out).size(), 2 * std::size(committed_names));
   }
}

const Case cases[] = {
   {"FirstPassSigint", Moment::first_pass, SIGINT, false},
   {"FirstPassSigterm", Moment::first_pass, SIGTERM, false},
   {"FirstPassSighup", Moment::first_pass, SIGHUP, false},
   {"FirstPassSigtermRetained", Moment::first_pass, SIGTERM, true},
   {"WritesSigint", Moment::writes, SIGINT, false},
   {"WritesSigterm", Moment::writes, SIGTERM, false},
   {"WritesSighup", Moment::writes, SIGHUP, false},
   {"WritesSigintRetained", Moment::writes, SIGINT, true},
   {"PerMessageWritesSigterm", Moment::per_message_writes, SIGTERM, false},
   {"CommitSigint", Moment::commit, SIGINT, false},
   {"CommitSigterm", Moment::commit, SIGTERM, false},
   {"CommitSighup", Moment::commit, SIGHUP, false},
};

INSTANTIATE_TEST_SUITE_P(Moments, Interruption, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

using IgnoredInterruption = Interruption;

TEST_P(IgnoredInterruption, StaysIgnored)
{
   // as under nohup: a hangup ignored when zkc starts does not end the run
   start({}, {SIGHUP});
   hold_at("first pass file created");
   ASSERT_EQ(kill(pid, SIGHUP), 0);
   int ended = -1;
   ASSERT_TRUE(hold->release(pid, &ended));
   hold_at("temporaries created"); // the first pass went on
   interrupt(SIGTERM);
   EXPECT_FALSE(fs::exists(out / "large.xml.p1"));
}

const Case ignored_cases[] = {{"Sighup", Moment::first_pass, SIGHUP, false}};
INSTANTIATE_TEST_SUITE_P(Nohup, IgnoredInterruption, ::testing::ValuesIn(ignored_cases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
