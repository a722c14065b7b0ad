#pragma once
// The test side of zkc's hold points (ZKC_TEST_HOLD): a run of the tests' build of zkc
// (ZKC_HELD_BINARY, held_zkc/main.cpp) started with the hold's variable stops at each
// point until the test lets it go on, so that a test can signal or kill it at that very
// point, however loaded the machine is.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace zkctest {

/// The argv of a run: pointers to the words, which must outlive it, and the null that ends them.
inline std::vector<char *> argv_of(std::vector<std::string> &words)
{
   std::vector<char *> argv;
   for (std::string &word : words)
      argv.push_back(word.data());
   argv.push_back(nullptr);
   return argv;
}

/// Starts the words as a program with the environment, both its output streams going to the
/// file log; the process id, or -1.
inline pid_t spawn(std::vector<std::string> words, char *const *environment, const std::filesystem::path &log)
{
   const std::vector<char *> argv = argv_of(words);
   posix_spawn_file_actions_t actions;
   posix_spawn_file_actions_init(&actions);
   posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
   posix_spawn_file_actions_adddup2(&actions, 1, 2);
   pid_t pid = -1;
   if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment) != 0)
      pid = -1;
   posix_spawn_file_actions_destroy(&actions);
   return pid;
}

class Hold
{
public:
   /// The two FIFOs in folder, which must exist.
   Hold(const std::filesystem::path &folder, int patience_ms)
      : folder_(folder), patience_ms_(patience_ms), variable_("ZKC_TEST_HOLD=" + folder.string())
   {
      for (const char *name : {"hold", "go"})
      {
         std::filesystem::remove(folder / name);
         mkfifo((folder / name).c_str(), 0600);
      }
      for (char **e = environ; *e; ++e)
         environment_.push_back(*e);
      environment_.push_back(variable_.data());
      environment_.push_back(nullptr);
   }

   // the environment points into the hold
   Hold(const Hold &) = delete;
   Hold &operator=(const Hold &) = delete;

   /// The environment to start the run with: the test's own and the hold's variable.
   char *const *environment() const { return environment_.data(); }

   /// The name of the point at which the run now holds; empty when the run ended first
   /// (its exit status, as wait_status gives it, then in *ended) or nothing came in time.
   std::string next(pid_t pid, int *ended)
   {
      const int fd = open((folder_ / "hold").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      std::string line;
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms_);
      while (fd >= 0 && (line.empty() || line.back() != '\n') && std::chrono::steady_clock::now() < until)
      {
         pollfd p{fd, POLLIN, 0};
         if (poll(&p, 1, 20) == 1 && (p.revents & POLLIN))
         {
            char buffer[256];
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0)
               line.append(buffer, static_cast<std::size_t>(got));
         }
         else if (exited(pid, ended))
            break;
      }
      if (fd >= 0)
         close(fd);
      if (line.empty() || line.back() != '\n')
         return std::string();
      line.pop_back();
      return line;
   }

   /// Lets the run go on from the point it holds at.
   bool release(pid_t pid, int *ended)
   {
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms_);
      while (std::chrono::steady_clock::now() < until)
      {
         const int fd = open((folder_ / "go").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
         if (fd >= 0)
         {
            close(fd);
            return true;
         }
         if (exited(pid, ended))
            return false;
         std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      return false;
   }

   /// The exit status, or 1000 + the signal's number when a signal ended the process.
   static int wait_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status); }

   /// Waits for the process to end; its status as wait_status gives it, -1 on failure.
   static int wait_for(pid_t pid)
   {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0)
         if (errno != EINTR)
            return -1;
      return wait_status(status);
   }

private:
   static bool exited(pid_t pid, int *ended)
   {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) != pid)
         return false;
      *ended = wait_status(status);
      return true;
   }

   std::filesystem::path folder_;
   int patience_ms_;
   std::string variable_;
   std::vector<char *> environment_;
};

} // namespace zkctest
