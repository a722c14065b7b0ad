// zkc interrupted by SIGINT, SIGTERM or SIGHUP during the first pass, the writes and the
// commit. The run is held at each moment by what it writes to: a pipe in place of the
// first pass file or of a temporary, or a full pipe as its error stream, so that the
// signal arrives at that moment however loaded the machine is.

#include <gtest/gtest.h>

#include "files_on_disk.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

// for each awaited event on a busy machine; ZKC_TIME_SCALE (a whole number) multiplies it on a slower one
const int patience_ms = 120000 * [] {
   const char *scale = std::getenv("ZKC_TIME_SCALE");
   const long factor = scale ? std::strtol(scale, nullptr, 10) : 1;
   return factor < 1 ? 1 : factor > 1000 ? 1000 : static_cast<int>(factor);
}();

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

bool readable(int fd, int timeout_ms)
{
   pollfd p{fd, POLLIN, 0};
   return poll(&p, 1, timeout_ms) == 1;
}

/// Reads n bytes from a pipe that zkc writes; false at its end or when nothing comes.
bool read_from(int fd, std::size_t n)
{
   std::vector<char> buffer(4096);
   while (n > 0)
   {
      if (!readable(fd, patience_ms))
         return false;
      const ssize_t got = read(fd, buffer.data(), std::min(n, buffer.size()));
      if (got < 0 && errno == EAGAIN)
         continue;
      if (got <= 0)
         return false;
      n -= static_cast<std::size_t>(got);
   }
   return true;
}

/// Everything up to the end of the pipe.
std::string drain(int fd)
{
   std::string text;
   char buffer[4096];
   while (readable(fd, patience_ms))
   {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got < 0 && (errno == EAGAIN || errno == EINTR))
         continue;
      if (got <= 0)
         break;
      text.append(buffer, static_cast<std::size_t>(got));
   }
   return text;
}

bool eventually(const std::function<bool()> &condition)
{
   const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
   while (!condition())
   {
      if (std::chrono::steady_clock::now() > until)
         return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
   }
   return true;
}

/// The exit status, or 1000 + the signal's number when the signal ended the process.
int wait_for(pid_t pid)
{
   int status = 0;
   while (waitpid(pid, &status, 0) < 0)
      if (errno != EINTR)
         return -1;
   return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

enum class Moment
{
   first_pass, // writing the first pass file
   writes,     // writing the temporaries
   commit,     // between the renames of the commit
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
      base = fs::path(ZKC_TEST_TMP) / ("Interruption." + std::string(GetParam().name));
      fs::remove_all(base);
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
   }

   void TearDown() override
   {
      if (pid > 0 && kill(pid, SIGKILL) == 0)
         wait_for(pid);
      for (int fd : fds)
         close(fd);
   }

   /// A pipe under the name of a file in the output directory, its reading end open.
   int pipe_as(const std::string &name)
   {
      if (mkfifo((out / name).c_str(), 0644) != 0)
         return -1;
      const int fd = open((out / name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      fds.push_back(fd);
      return fd;
   }

   /// A pipe whose writing end is full: a process writing to it waits until it is read.
   /// Returns the reading end; the writing end goes to *write_end.
   int full_pipe(int *write_end)
   {
      int ends[2];
      if (pipe(ends) != 0)
         return -1;
      fds.push_back(ends[0]);
      fcntl(ends[1], F_SETFL, O_NONBLOCK);
      const std::string page(4096, '.');
      while (write(ends[1], page.data(), page.size()) > 0)
         filled += page.size();
      while (write(ends[1], ".", 1) == 1)
         ++filled;
      fcntl(ends[1], F_SETFL, 0);
      *write_end = ends[1];
      return ends[0];
   }

   /// Starts zkc on the large schema into the output directory, the three signals at
   /// their defaults (but those in ignored, which are ignored) and none blocked.
   void start(const std::vector<std::string> &options, int err_fd = -1, const std::vector<int> &ignored = {})
   {
      std::vector<std::string> args = {ZKC_BINARY, "-o", out.string()};
      args.insert(args.end(), options.begin(), options.end());
      args.push_back(schema.string());
      std::vector<char *> argv;
      for (std::string &arg : args)
         argv.push_back(arg.data());
      argv.push_back(nullptr);

      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      const std::string out_log = (base / "run.out").string(), err_log = (base / "run.err").string();
      posix_spawn_file_actions_addopen(&actions, 1, out_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err_fd >= 0)
         posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
      else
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
      ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ), 0);
      for (int signal_number : ignored)
         signal(signal_number, SIG_DFL);
      posix_spawnattr_destroy(&attr);
      posix_spawn_file_actions_destroy(&actions);
   }

   /// Signals the run, which must hold the directory lock until then and end with
   /// 128 + the signal's number, the lock released.
   void interrupt(
      int signal_number, const std::function<void()> &meanwhile = [] {})
   {
      EXPECT_TRUE(directory_locked(out));
      ASSERT_EQ(kill(pid, signal_number), 0);
      meanwhile();
      EXPECT_EQ(wait_for(pid), 128 + signal_number) << read_file(base / "run.err");
      pid = -1;
      EXPECT_FALSE(directory_locked(out));
   }

   fs::path base, out, schema;
   pid_t pid = -1;
   std::vector<int> fds;
   std::size_t filled = 0;
};

TEST_P(Interruption, LeavesNoTemporaryAndThePreviousOutputs)
{
   const Case &c = GetParam();
   std::vector<std::string> options;
   if (c.retain)
      options.push_back("-r");
   const std::string first_pass_file = "large.xml.p1";

   if (c.moment == Moment::first_pass)
   {
      const int from_zkc = pipe_as(first_pass_file);
      ASSERT_GE(from_zkc, 0);
      auto expected = snapshot(out);
      start(options);
      ASSERT_TRUE(read_from(from_zkc, 4096)) << "no first pass text came";
      interrupt(c.signal_number);
      if (!c.retain)
         expected.erase(first_pass_file);
      EXPECT_EQ(snapshot(out), expected);
   }
   else if (c.moment == Moment::writes)
   {
      const int from_zkc = pipe_as("Dorir_traits.cpp.p2");
      ASSERT_GE(from_zkc, 0);
      auto expected = snapshot(out);
      start(options);
      ASSERT_TRUE(read_from(from_zkc, 4096)) << "no traits came";
      interrupt(c.signal_number);
      expected.erase("Dorir_traits.cpp.p2");
      auto after = snapshot(out);
      // the first pass was done: with -r its file stays
      EXPECT_EQ(after.erase(first_pass_file), c.retain ? 1u : 0u);
      EXPECT_EQ(after, expected);
   }
   else
   {
      // the classes source and its backup are directories: its rename fails, and the
      // report of that waits on the full error stream, in the middle of the commit
      for (const char *name : {"Dorir_classes.cpp", "Dorir_classes.cpp.old"})
      {
         fs::remove(out / name);
         fs::create_directories(out / name / "inside");
      }
      int err_write = -1;
      const int err_read = full_pipe(&err_write);
      ASSERT_GE(err_read, 0);
      start(options, err_write);
      close(err_write);
      // the traits source, committed just before, has made its backup
      ASSERT_TRUE(eventually([&] { return read_file(out / "Dorir_traits.cpp.old") == "previous Dorir_traits.cpp\n"; }));
      std::string err;
      interrupt(c.signal_number, [&] { err = drain(err_read); });
      ASSERT_GE(err.size(), filled);
      // the commit went to its end, and the run ended there: no totals
      EXPECT_EQ(err.substr(filled).rfind("Error renaming files 'Dorir_classes.cpp.p2' to 'Dorir_classes.cpp'", 0), 0u)
         << err.substr(filled);
      EXPECT_EQ(err.find("error."), std::string::npos);
      for (const char *name : committed_names)
      {
         if (std::string(name) == "Dorir_classes.cpp")
            continue;
         EXPECT_EQ(read_file(out / (std::string(name) + ".old")), std::string("previous ") + name + "\n") << name;
         EXPECT_EQ(read_file(out / name).rfind("previous", 0), std::string::npos) << name;
      }
      // the temporary that could not be renamed is removed too
      for (const auto &entry : snapshot(out))
      {
         EXPECT_EQ(entry.first.find(".p2"), std::string::npos) << entry.first;
         EXPECT_EQ(entry.first.find(".p1"), std::string::npos) << entry.first;
      }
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
   const int from_zkc = pipe_as("large.xml.p1");
   ASSERT_GE(from_zkc, 0);
   start({}, -1, {SIGHUP});
   ASSERT_TRUE(read_from(from_zkc, 4096));
   ASSERT_EQ(kill(pid, SIGHUP), 0);
   EXPECT_TRUE(read_from(from_zkc, 1 << 20)) << "the first pass did not go on";
   interrupt(SIGTERM);
   EXPECT_FALSE(fs::exists(out / "large.xml.p1"));
}

const Case ignored_cases[] = {{"Sighup", Moment::first_pass, SIGHUP, false}};
INSTANTIATE_TEST_SUITE_P(Nohup, IgnoredInterruption, ::testing::ValuesIn(ignored_cases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
