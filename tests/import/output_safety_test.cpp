// zkc-import touches nothing but its OUTPUT, and that only when it is a regular
// file or nothing yet: a FIFO, a device, a folder or a link there is refused, as is
// the input itself by any path; the temporary is made exclusively, never through a
// link, and an interruption or a file size limit leaves none behind.

#include "import_fixture.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/interruption.hpp"
#include "import/import.hpp"

namespace {

using namespace importtest;

TEST(Output, what_is_not_a_regular_file_is_refused_and_left_as_it_is)
{
   const fs::path dir = fresh_scratch_dir();
   write_file(dir / "in.xml", read_file(source_path("mini.xml")));
   write_file(dir / "target.txt", "kept\n");
   ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
   fs::create_symlink("target.txt", dir / "link");
   fs::create_symlink("nothing.txt", dir / "dangling");
   fs::create_directory(dir / "folder");
   const auto before = names_in(dir);
   const struct
   {
      const char *output, *error;
   } cases[] = {
      {"fifo", "fifo: error: is a FIFO, not a regular file; it is not replaced\n"},
      {"/dev/null", "/dev/null: error: is a character device, not a regular file; it is not replaced\n"},
      {"folder", "folder: error: is a directory, not a regular file; it is not replaced\n"},
      {"link", "link: error: is a symbolic link; it is not replaced, nor what it points to\n"},
      {"dangling", "dangling: error: is a symbolic link; it is not replaced, nor what it points to\n"},
   };
   for (const auto &c : cases)
   {
      const Outcome run = import_in(dir, std::string("-o ") + c.output + " in.xml");
      EXPECT_EQ(run.status, 1) << c.output;
      EXPECT_EQ(run.err, std::string(c.error) + "1 error\n");
      EXPECT_EQ(names_in(dir), before) << c.output;
   }
   EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "fifo")));
   EXPECT_TRUE(fs::is_directory(dir / "folder"));
   EXPECT_EQ(fs::read_symlink(dir / "link"), "target.txt");
   EXPECT_EQ(fs::read_symlink(dir / "dangling"), "nothing.txt");
   EXPECT_EQ(read_file(dir / "target.txt"), "kept\n");
   EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(Output, the_input_itself_is_refused_by_any_path_before_it_is_read)
{
   const fs::path dir = fresh_scratch_dir();
   // the input is a FIX 4.0 dictionary, which an import would change
   const std::string dictionary = read_file(source_path("fix40.xml"));
   write_file(dir / "in.xml", dictionary);
   fs::create_hard_link(dir / "in.xml", dir / "hard.xml");
   fs::create_symlink("in.xml", dir / "soft.xml");
   fs::create_directories(dir / "sub");
   // a Repository version's files, empty: none of them is read when OUTPUT is one of them
   fs::create_directories(dir / "R" / "Base");
   for (const char *name : repository_files)
      write_file(dir / "R" / "Base" / name, "");
   const auto before = names_in(dir);
   const struct
   {
      const char *args, *error;
   } cases[] = {
      {"-o in.xml in.xml", "in.xml: error: is the input file 'in.xml'; it is not overwritten\n"},
      {"-o ./in.xml sub/../in.xml", "./in.xml: error: is the input file 'sub/../in.xml'; it is not overwritten\n"},
      {"-o hard.xml in.xml", "hard.xml: error: is the input file 'in.xml'; it is not overwritten\n"},
      {"-o in.xml soft.xml", "in.xml: error: is the input file 'soft.xml'; it is not overwritten\n"},
      {"-o R/Base/MsgContents.xml R",
       "R/Base/MsgContents.xml: error: is the input file 'R/Base/MsgContents.xml'; it is not overwritten\n"},
   };
   for (const auto &c : cases)
   {
      const Outcome run = import_in(dir, c.args);
      EXPECT_EQ(run.status, 1) << c.args;
      EXPECT_EQ(run.err, std::string(c.error) + "1 error\n");
      EXPECT_EQ(names_in(dir), before) << c.args;
      EXPECT_EQ(read_file(dir / "in.xml"), dictionary) << c.args;
   }
   EXPECT_EQ(fs::hard_link_count(dir / "in.xml"), 2u);
}

/// Runs zkc-import in a child process of the test, as a command line starts it, after
/// prepare has run there; the child's exit status.
template <typename Prepare>
int import_in_child(const fs::path &dir, std::vector<std::string> args, Prepare prepare)
{
   const pid_t child = ::fork();
   if (child == 0)
   {
      if (::chdir(dir.c_str()) != 0)
         ::_exit(100);
      prepare();
      const int out = ::open("run.err", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(out, 2);
      args.insert(args.begin(), "zkc-import");
      std::vector<char *> argv;
      for (std::string &arg : args)
         argv.push_back(&arg[0]);
      argv.push_back(nullptr);
      ::_exit(ZELK::run_import(static_cast<int>(args.size()), argv.data()));
   }
   int status = 0;
   ::waitpid(child, &status, 0);
   return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Output, a_link_planted_at_the_temporary_is_not_followed)
{
   const fs::path dir = fresh_scratch_dir();
   write_file(dir / "in.xml", read_file(source_path("mini.xml")));
   write_file(dir / "elsewhere.txt", "kept\n");
   // the name the run's temporary takes, planted by the child before the run
   const auto plant = [] {
      const std::string temporary = "out.xml.import-" + std::to_string(::getpid());
      if (::symlink("elsewhere.txt", temporary.c_str()) != 0)
         ::_exit(101);
   };
   EXPECT_EQ(import_in_child(dir, {"-q", "-o", "out.xml", "in.xml"}, plant), 0) << read_file(dir / "run.err");
   EXPECT_EQ(read_file(dir / "elsewhere.txt"), "kept\n");
   EXPECT_EQ(read_file(dir / "out.xml"), with_source_record(read_file(source_path("mini.xml")), "in.xml"));
   // the planted link stays: it is not the run's to remove
   std::vector<std::string> names = names_in(dir);
   ASSERT_EQ(names.size(), 5u);
   EXPECT_EQ(names[3].compare(0, 15, "out.xml.import-"), 0) << names[3];
   EXPECT_TRUE(fs::is_symlink(dir / names[3]));
}

TEST(Interruption, removes_the_temporary_and_ends_with_128_plus_the_signal)
{
   const fs::path dir = fresh_scratch_dir();
   for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ})
      for (const bool ignored : {false, true})
      {
         const fs::path temporary = dir / "out.xml.import-1";
         write_file(temporary, "partial");
         const pid_t child = ::fork();
         if (child == 0)
         {
            // at its default unless ignored here, whatever the suite was started with
            ::signal(signal_number, ignored ? SIG_IGN : SIG_DFL);
            ZELK::handle_interruptions();
            ZELK::remove_on_interruption(temporary.string());
            ::raise(signal_number);
            ::_exit(0);
         }
         int status = 0;
         ::waitpid(child, &status, 0);
         ASSERT_TRUE(WIFEXITED(status)) << signal_number;
         // a signal ignored when the run starts stays ignored
         EXPECT_EQ(WEXITSTATUS(status), ignored ? 0 : 128 + signal_number) << signal_number;
         EXPECT_EQ(fs::exists(temporary), ignored) << signal_number;
      }
}

TEST(Interruption, a_file_size_limit_leaves_no_temporary)
{
   const fs::path dir = fresh_scratch_dir();
   std::string big = read_file(source_path("mini.xml"));
   big.insert(big.find("<header>"), "<!-- " + std::string(8000, 'x') + " -->\n");
   write_file(dir / "in.xml", big);
   const auto import_limited = [&](const std::string &shell) {
      const std::string command =
         "cd '" + dir.string() + "' && " + shell + " && exec '" + ZKC_IMPORT_BINARY + "' -o out.xml in.xml 2>run.err";
      const int rc = std::system(("bash -c \"" + command + "\"").c_str());
      return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
   };
   // SIGXFSZ ends the run with its status; ignored, the write fails as an error
   EXPECT_EQ(import_limited("ulimit -f 4"), 128 + SIGXFSZ);
   EXPECT_EQ(names_in(dir), (std::vector<std::string>{"in.xml", "run.err"}));
   EXPECT_EQ(import_limited("ulimit -f 4 && trap '' XFSZ"), 1);
   const std::string err = read_file(dir / "run.err");
   EXPECT_NE(err.find("out.xml: error: cannot write 'out.xml.import-"), std::string::npos) << err;
   EXPECT_NE(err.find("(File too large)\n1 error\n"), std::string::npos) << err;
   EXPECT_EQ(names_in(dir), (std::vector<std::string>{"in.xml", "run.err"}));
}

} // namespace
