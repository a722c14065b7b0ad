/*
 * Gives a fuzzing process one temporary folder and mutes its console. scratch_dir creates the
 * folder on its first call and registers the removal at exit; writing and clearing files both
 * build their paths on it. prepare_process changes process-wide state, the stream buffers and the
 * file size limit, while run_program calls an entry point within this same process.
 */
#include "fuzz_support.hpp"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <streambuf>

namespace zkcfuzz {

namespace {

// Reports each write as done, so a stream on it does not fail.
class NullBuffer : public std::streambuf
{
protected:
   int overflow(int c) override { return traits_type::not_eof(c); }
   std::streamsize xsputn(const char *, std::streamsize n) override { return n; }
};

std::string make_scratch_dir()
{
   const char *tmp = std::getenv("TMPDIR");
   // An empty TMPDIR counts as unset. mkdtemp overwrites the X's in place, hence the writable
   // string.
   std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zkc-fuzz-XXXXXX";
   if (!::mkdtemp(&pattern[0]))
   {
      std::perror("zkc fuzz: mkdtemp");
      std::abort();
   }
   return pattern + "/";
}

void remove_scratch_dir()
{
   // rmdir takes only an empty folder, so the files go first.
   clear_scratch_dir();
   ::rmdir(scratch_dir().c_str());
}

} // namespace

const std::string &scratch_dir()
{
   // never destroyed: the removal at exit still needs it
   static const std::string *const dir = [] {
      const std::string *made = new std::string(make_scratch_dir());
      std::atexit(remove_scratch_dir);
      return made;
   }();
   return *dir;
}

std::string write_scratch_file(const std::string &name, const std::uint8_t *data, std::size_t size)
{
   const std::string path = scratch_dir() + name;
   std::ofstream os(path, std::ios::binary | std::ios::trunc);
   os.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
   return path;
}

void clear_scratch_dir(const std::string &keep)
{
   DIR *dir = ::opendir(scratch_dir().c_str());
   if (!dir)
      return;
   while (const dirent *entry = ::readdir(dir))
   {
      const std::string name = entry->d_name;
      if (name != "." && name != ".." && name != keep)
         std::remove((scratch_dir() + name).c_str());
   }
   ::closedir(dir);
}

void silence_console()
{
   if (std::getenv("ZKC_FUZZ_VERBOSE"))
      return;
   // Static because the streams keep this pointer after the function returns.
   static NullBuffer nowhere;
   std::cout.rdbuf(&nowhere);
   std::cerr.rdbuf(&nowhere);
   std::clog.rdbuf(&nowhere);
}

void cap_file_size()
{
   std::signal(SIGXFSZ, SIG_IGN); // a write past the cap fails instead of killing
   rlimit limit;
   if (::getrlimit(RLIMIT_FSIZE, &limit) == 0)
   {
      const rlim_t cap = rlim_t(512) << 20;
      // Only the soft limit is lowered; a hard limit of 512 MiB or less already bounds it.
      if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > cap)
      {
         limit.rlim_cur = cap;
         ::setrlimit(RLIMIT_FSIZE, &limit);
      }
   }
}

int run_program(int (*program)(int argc, char **argv), std::vector<std::string> args)
{
   // These pointers reach into args, a copy of its own, so the program may alter its arguments.
   std::vector<char *> argv;
   for (std::string &arg : args)
      argv.push_back(&arg[0]);
   // argc leaves out this terminator: three arguments give argc 3 and argv[3] null.
   argv.push_back(nullptr);
   return program(static_cast<int>(args.size()), argv.data());
}

void prepare_process()
{
   silence_console();
   cap_file_size();
}

} // namespace zkcfuzz
