// zkc-import's command line, its input and its output file: help, bad arguments,
// an input from a pipe or above the bound, and an OUTPUT that cannot be written.

#include "import_fixture.hpp"

namespace {

using namespace importtest;

// Runs zkc-import in a scratch folder of each test's own and compares the exit status, the two
// streams and, where files matter, the names left on disk. The tests go from the arguments to the
// input and then to the output, and a run that should fail must end with status 1. The usage line
// below is shared: help must begin the standard output with it, while a bad command line must have
// it somewhere in the error stream. Message texts are compared whole where they are fixed, and in
// part where a temporary's name varies.
const char *const synopsis = "Usage: zkc-import [-o OUTPUT] [-q] [--messages LIST] [--session SESSION.xml]\n";

TEST(CommandLine, help_goes_to_the_standard_output)
{
   const fs::path dir = fresh_scratch_dir();
   // The last case names a file that is not in the folder: status 0 shows that help is given
   // without reading the input.
   for (const char *args : {"-h", "--help", "-h no_such_input.xml"})
   {
      const Outcome run = import_in(dir, args);
      EXPECT_EQ(run.status, 0) << args;
      EXPECT_EQ(run.out.compare(0, std::string(synopsis).size(), synopsis), 0) << run.out;
      EXPECT_NE(run.out.find("  -o OUTPUT "), std::string::npos);
      EXPECT_EQ(run.err, "") << args;
   }
}

TEST(CommandLine, arguments_outside_the_synopsis_give_the_usage_and_status_1)
{
   const fs::path dir = fresh_scratch_dir();
   const struct
   {
      // reason is searched for as a part of the error stream, so what a line has before it does
      // not matter. The '' in two cases is an empty argument, a different mistake from the missing
      // one in "a.xml -o".
      const char *args, *reason;
   } cases[] = {{"", "zkc-import: no INPUT given\n"},
                {"a.xml b.xml", "zkc-import: one INPUT only, not also 'b.xml'\n"},
                {"-x a.xml", "invalid option -- 'x'\n"},
                {"a.xml -o", "option requires an argument -- 'o'\n"},
                {"a.xml --session", "option '--session' requires an argument\n"},
                {"--messages '' a.xml", "zkc-import: --messages needs a value\n"},
                {"-o '' a.xml", "zkc-import: -o needs a value\n"}};
   for (const auto &c : cases)
   {
      const Outcome run = import_in(dir, c.args);
      EXPECT_EQ(run.status, 1) << c.args;
      EXPECT_EQ(run.out, "") << c.args;
      EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
      // The folder is empty, so a.xml could not be read either. The reason and the usage together
      // tell a refused command line from a failed read, which also ends with status 1.
      EXPECT_NE(run.err.find(synopsis), std::string::npos) << run.err;
   }
}

TEST(CommandLine, the_version_is_zkcs_in_the_same_form)
{
   const fs::path dir = fresh_scratch_dir();
   const Outcome zkc = run_in(dir, ZKC_BINARY, "--version");
   // An assertion, because substr(8) below throws on a shorter text. The prefix "zkc for " is 8
   // characters, and what follows it must be the same in both programs.
   ASSERT_EQ(zkc.out.compare(0, 8, "zkc for "), 0) << zkc.out;
   for (const char *args : {"--version", "-v", "-v no_such_input.xml"})
   {
      const Outcome run = import_in(dir, args);
      EXPECT_EQ(run.status, 0) << args;
      EXPECT_EQ(run.out, "zkc-import for " + zkc.out.substr(8)) << args;
      EXPECT_EQ(run.err, "") << args;
   }
}

TEST(CommandLine, an_unreadable_input_is_an_error)
{
   const fs::path dir = fresh_scratch_dir();
   const Outcome run = import_in(dir, "-o out.xml missing.xml");
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "missing.xml: error: cannot read 'missing.xml' (No such file or directory)\n1 error\n");
   EXPECT_FALSE(fs::exists(dir / "out.xml"));
}

TEST(Input, a_dictionary_from_a_pipe_is_read_once_as_from_the_file)
{
   const fs::path dir = fresh_scratch_dir();
   write_file(dir / "fix40.xml", read_file(source_path("fix40.xml")));
   const Outcome from_file = import_in(dir, "-o file.xml fix40.xml");
   ASSERT_EQ(from_file.status, 0) << from_file.err;
   // the notes without the file's name that begins each line
   const auto unnamed = [](const std::string &err) {
      std::istringstream lines(err);
      std::string out;
      // Each line is cut at its first colon, so "fix40.xml:12: note: x" and "/dev/stdin:12: note:
      // x" both become ":12: note: x". A line without a colon, such as "4 changes", stays whole.
      for (std::string line; std::getline(lines, line);)
         out += line.substr(line.find(':') == std::string::npos ? 0 : line.find(':')) + "\n";
      return out;
   };
   // First a regular file on the standard input, then a pipe there, then a pipe given by path. A
   // pipe cannot be rewound, so a second read of it would find nothing.
   for (const char *input : {"/dev/stdin <fix40.xml", "/dev/stdin < <(cat fix40.xml)", "<(cat fix40.xml)"})
   {
      // bash, for the process substitution
      const std::string command =
         "cd '" + dir.string() + "' && bash -c \"'" + ZKC_IMPORT_BINARY + "' -o piped.xml " + input + "\" 2>run.err";
      EXPECT_EQ(std::system(command.c_str()), 0) << input;
      EXPECT_EQ(unnamed(read_file(dir / "run.err")), unnamed(from_file.err)) << input;
      // The source record holds the input's name as given, which differs between these runs, so it
      // is taken out of both sides.
      EXPECT_EQ(without_source_records(read_file(dir / "piped.xml")),
                without_source_records(read_file(dir / "file.xml")))
         << input;
   }
}

TEST(Input, an_input_above_the_bound_is_refused_unread)
{
   const fs::path dir = fresh_scratch_dir();
   // sparse, and of zero bytes, which would be a different error if they were read
   {
      std::ofstream(dir / "huge.xml").put(' ');
   }
   // 64u << 20 is 67108864 bytes, exactly 64 MiB; the one byte more makes the smallest size that
   // must be refused.
   fs::resize_file(dir / "huge.xml", (64u << 20) + 1);
   const Outcome run = import_in(dir, "-o out.xml huge.xml");
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "huge.xml: error: input larger than 64 MiB\n1 error\n");
   EXPECT_EQ(names_in(dir), std::vector<std::string>{"huge.xml"});
}

TEST(Output, an_output_folder_that_cannot_take_the_file_is_an_error_and_leaves_nothing)
{
   const fs::path dir = fresh_scratch_dir();
   write_file(dir / "in.xml", read_file(source_path("mini.xml")));
   write_file(dir / "plain_file", "");
   const struct
   {
      const char *output, *reason;
   } cases[] = {{"no_folder/out.xml", "(No such file or directory)"}, {"plain_file/out.xml", "(Not a directory)"}};
   for (const auto &c : cases)
   {
      const Outcome run = import_in(dir, std::string("-o ") + c.output + " in.xml");
      EXPECT_EQ(run.status, 1) << c.output;
      // The file that cannot be made is a temporary beside OUTPUT, named OUTPUT.import- and a
      // varying end. Only the text before that end and the system's reason after it are compared.
      const std::string start = std::string(c.output) + ": error: cannot write '" + c.output + ".import-";
      EXPECT_EQ(run.err.compare(0, start.size(), start), 0) << run.err;
      EXPECT_NE(run.err.find(std::string(c.reason) + "\n1 error\n"), std::string::npos) << run.err;
   }
   EXPECT_EQ(names_in(dir), (std::vector<std::string>{"in.xml", "plain_file"}));
}

TEST(Output, dash_is_the_standard_output_as_no_option_is)
{
   const fs::path dir = fresh_scratch_dir();
   write_file(dir / "in.xml", read_file(source_path("fix40.xml")));
   const Outcome bare = import_in(dir, "in.xml");
   const Outcome dash = import_in(dir, "-o - in.xml");
   EXPECT_EQ(dash.status, 0) << dash.err;
   EXPECT_EQ(dash.err, bare.err);
   EXPECT_EQ(dash.out, bare.out);
   // Two empty outputs would also be equal; this shows that a converted schema was printed.
   EXPECT_NE(dash.out.find("type='UTCTIMESTAMP'"), std::string::npos);
   EXPECT_EQ(names_in(dir), std::vector<std::string>{"in.xml"});
}

TEST(Output, an_existing_output_is_replaced_whole_and_no_temporary_stays)
{
   const fs::path dir = fresh_scratch_dir();
   write_file(dir / "in.xml", read_file(source_path("mini.xml")));
   // Filler with no XML in it: if the old file were written over without being cut, or appended
   // to, x's would remain and the comparison below would fail.
   write_file(dir / "out.xml", std::string(100000, 'x'));
   const Outcome run = import_in(dir, "-o out.xml in.xml");
   EXPECT_EQ(run.status, 0);
   EXPECT_EQ(read_file(dir / "out.xml"), with_source_record(read_file(source_path("mini.xml")), "in.xml"));
   EXPECT_EQ(names_in(dir), (std::vector<std::string>{"in.xml", "out.xml"}));
}

} // namespace
