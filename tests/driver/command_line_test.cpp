// zkc run as a user runs it: exit status, the error stream, the files on disk.

#include <gtest/gtest.h>

#include "example_folder.hpp"
#include "files_on_disk.hpp"
#include "held_run.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const char *const session_header = "Dorir_session.hpp";
using zkctest::committed_names;

using zkctest::read_file;
using zkctest::write_file;

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
   const auto at = text.find(from);
   EXPECT_NE(at, std::string::npos) << from;
   if (at != std::string::npos)
      text.replace(at, from.size(), to);
   return text;
}

std::string first_line(const std::string &text) { return text.substr(0, text.find('\n')); }

using zkctest::Outcome;

class CommandLine : public zkctest::ExampleFolder
{
protected:
   /// Runs zkc with the arguments in the test's directory, its files limited to max_bytes
   /// (ulimit -f); with xfsz_ignored a write past the limit fails instead of ending zkc.
   Outcome zkc_limited(const std::vector<std::string> &args, rlim_t max_bytes, bool xfsz_ignored) const
   {
      const fs::path out = dir / "limited.out", err = dir / "limited.err";
      const pid_t pid = fork();
      if (pid == 0)
      {
         if (chdir(dir.c_str()) != 0)
            _exit(127);
         const rlimit limit{max_bytes, max_bytes};
         setrlimit(RLIMIT_FSIZE, &limit);
         signal(SIGXFSZ, xfsz_ignored ? SIG_IGN : SIG_DFL);
         dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
         dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
         std::vector<std::string> words(args);
         words.insert(words.begin(), ZKC_BINARY);
         execv(ZKC_BINARY, zkctest::argv_of(words).data());
         _exit(127);
      }
      int rc = 0;
      waitpid(pid, &rc, 0);
      Outcome run;
      run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
      run.out = read_file(out);
      run.err = read_file(err);
      fs::remove(out);
      fs::remove(err);
      return run;
   }

   /// The names in the test's directory with the given ending.
   std::vector<std::string> files_ending(const std::string &ending) const
   {
      std::vector<std::string> names;
      for (const auto &entry : fs::directory_iterator(dir))
      {
         const std::string name = entry.path().filename().string();
         if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            names.push_back(name);
      }
      std::sort(names.begin(), names.end());
      return names;
   }

   /// Marks every committed output, so that a later run shows whether it replaced them.
   void mark_outputs(const std::string &marker) const
   {
      for (const char *name : committed_names)
      {
         ASSERT_TRUE(fs::exists(dir / name)) << name;
         std::ofstream(dir / name, std::ios::app) << marker;
      }
   }

   bool outputs_marked(const std::string &marker, const std::string &ending = "") const
   {
      for (const char *name : committed_names)
      {
         const std::string text = read_file(dir / (name + ending));
         if (text.size() < marker.size() || text.compare(text.size() - marker.size(), marker.size(), marker) != 0)
            return false;
      }
      return true;
   }

   /// The example with a field reference the compile pass cannot resolve.
   std::string compile_error_schema() const
   {
      return replaced(example, "<field name='TestReqID' required='N'/>", "<field name='NoSuchField' required='N'/>");
   }
};

/// Every entry of a directory with its kind and, for a file, its bytes.
std::map<std::string, std::string> listing(const fs::path &path)
{
   std::map<std::string, std::string> entries;
   for (const auto &entry : fs::directory_iterator(path))
      entries[entry.path().filename().string()] = entry.is_symlink()        ? "<link>"
                                                  : entry.is_regular_file() ? read_file(entry.path())
                                                                            : "<other>";
   return entries;
}

std::vector<std::string> sorted(std::vector<std::string> names)
{
   std::sort(names.begin(), names.end());
   return names;
}

std::vector<std::string> with_ending(const std::string &ending)
{
   std::vector<std::string> names;
   for (const char *name : committed_names)
      names.push_back(name + ending);
   return sorted(names);
}

// ---- the command line ---------------------------------------------------------------------

TEST_F(CommandLine, NoArgumentsShowsTheUsageScreen)
{
   const Outcome run = zkc("");
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err.rfind("no input xml file specified\nzkc -- compile FIX xml schema\n\nUsage: zkc [-", 0), 0u)
      << run.err;
   EXPECT_EQ(run.out, "");
}

TEST_F(CommandLine, OptionsEndingTheRunWhenMet)
{
   struct Case
   {
      const char *args;
      int status;
      const char *err_first_line; // null: getopt's own diagnostic
      bool usage;                 // the usage screen follows
      const char *out_start;
   } cases[] = {
      {"-c both dorir.xml", 1, "Error: both not a valid role for class generation. Choose 'server' or 'client'.", true,
       ""},
      {"-t x dorir.xml", 1, "Error: invalid tabsize 'x'", true, ""},
      {"-t 101 dorir.xml", 1, "Error: invalid tabsize '101'", true, ""},
      {"-t -1 dorir.xml", 1, "Error: invalid tabsize '-1'", true, ""},
      {"-t ' 3' dorir.xml", 1, "Error: invalid tabsize ' 3'", true, ""},
      {"-t '' dorir.xml", 1, "Error: invalid tabsize ''", true, ""},
      {"-p 9a dorir.xml", 1, "Error: '9a' is not a valid prefix", true, ""},
      {"-p a.b dorir.xml", 1, "Error: 'a.b' is not a valid prefix", true, ""},
      {"-n '' dorir.xml", 1, "Error: '' is not a valid namespace", true, ""},
      {"-n class dorir.xml", 1, "Error: 'class' is not a valid namespace", true, ""},
      {"--namespace=A-B dorir.xml", 1, "Error: 'A-B' is not a valid namespace", true, ""},
      {"-p '' -t 100", 1, "no input xml file specified", true, ""},
      {"dorir.xml second.xml", 1, "one input xml file only, not also 'second.xml'", true, ""},
      {"-h -t x", 0, "zkc -- compile FIX xml schema", true, ""},
      {"-v -Z", 0, "", false, "zkc for "},
      {"--version --nosuch", 0, "", false, "zkc for "},
      {"-b -Z", 0, "", false, "GCC not used. No information available.\n"},
      {"--list-options -Z", 0, "", false, "h help none exits\nv version none exits\n"},
      {"-Z -v", 1, nullptr, false, ""},
      {"dorir.xml -o", 1, nullptr, false, ""},
   };
   for (const Case &c : cases)
   {
      SCOPED_TRACE(c.args);
      const Outcome run = zkc(c.args);
      EXPECT_EQ(run.status, c.status);
      if (c.err_first_line)
         EXPECT_EQ(first_line(run.err), c.err_first_line);
      else
         EXPECT_FALSE(run.err.empty());
      EXPECT_EQ(run.err.find("\nUsage: zkc [-") != std::string::npos, c.usage) << run.err;
      EXPECT_EQ(run.out.rfind(c.out_start, 0), 0u) << run.out;
   }
   EXPECT_TRUE(files_ending(".p1").empty());
   EXPECT_TRUE(files_ending(".p2").empty());
}

TEST_F(CommandLine, TabwidthIsAnotherSpellingOfTabsize)
{
   const auto router = [this](const std::string &option) {
      const std::string folder("out" + std::to_string(std::hash<std::string>()(option)));
      fs::create_directories(dir / folder);
      const Outcome run = zkc(option + " -o " + folder + " dorir.xml");
      EXPECT_EQ(run.status, 0) << option << ": " << run.err;
      const std::string text(read_file(dir / folder / "Dorir_router.hpp"));
      const auto created(text.find("Created: "));
      return created == std::string::npos ? text : text.substr(text.find('\n', created));
   };
   const std::string two(router("-t 2"));
   EXPECT_NE(two.find("\n  Dorir_Router() {}\n"), std::string::npos) << two;
   for (const char *option : {"--tabsize=2", "--tabwidth 2", "--tabwidth=2", "--tab 2"})
      EXPECT_EQ(router(option), two) << option;
}

TEST_F(CommandLine, AKeywordIsAPrefixButNoNamespace)
{
   const Outcome run = zkc("-p int -c server dorir.xml");
   ASSERT_EQ(run.status, 0) << run.err;
   for (const char *name : {"int_types.cpp", "int_types.hpp", "int_traits.cpp", "int_classes.cpp", "int_classes.hpp",
                            "int_router.hpp", "int_session.hpp"})
      EXPECT_TRUE(fs::exists(dir / name)) << name;
   EXPECT_NE(read_file(dir / "int_router.hpp").find("\nclass int_Router : public Router\n"), std::string::npos);
   EXPECT_NE(read_file(dir / "int_session.hpp").find("\nclass int_session_server : public ZELK::Session\n"),
             std::string::npos);
   EXPECT_EQ(first_line(zkc("-n int dorir.xml").err), "Error: 'int' is not a valid namespace");
}

TEST_F(CommandLine, InfoListsThePackage)
{
   const Outcome run = zkc("-I");
   EXPECT_EQ(run.status, 0);
   EXPECT_FALSE(run.out.empty());
   EXPECT_NE(run.out.find(": "), std::string::npos);
}

// ---- bad input ----------------------------------------------------------------------------

TEST_F(CommandLine, UnreadableOrMalformedInput)
{
   fs::create_directories(dir / "adir");
   write_file(dir / "bad.xml", "<fix major='4' minor='4'>\n<fields>\n</fix>\n");
   write_file(dir / "empty.xml", "");
   write_file(dir / "binary.xml", std::string("\x01\x02\xff\xfe\x00zz", 7));
   std::string deep = "<fix major='4' minor='4'>";
   for (int i = 0; i < 1100; ++i)
      deep += "<a>";
   for (int i = 0; i < 1100; ++i)
      deep += "</a>";
   write_file(dir / "deep.xml", deep + "</fix>\n");
   struct Case
   {
      const char *args;
      const char *in_err; // a line of the error stream
   } cases[] = {
      {"nosuch.xml", "Error reading file 'nosuch.xml' (./nosuch.xml.p1) (No such file or directory)\n"},
      {"-s nosuch.xml", "Error reading file 'nosuch.xml' (No such file or directory)\n"},
      {"adir", "Error reading file 'adir' (./adir.p1) (Is a directory)\n"},
      {"bad.xml", "1 error found in 'bad.xml'"},
      {"-s bad.xml", "1 error found in 'bad.xml'"},
      {"empty.xml", "1 error found in 'empty.xml'"},
      {"binary.xml", "1 error found in 'binary.xml'"},
      {"deep.xml", "1 error found in 'deep.xml'"},
      {"-x bad.xml dorir.xml", "1 error found in 'bad.xml'"},
      {"-x nosuch.xml dorir.xml", "Error reading file 'nosuch.xml' (No such file or directory)\n"},
   };
   for (const Case &c : cases)
   {
      SCOPED_TRACE(c.args);
      const Outcome run = zkc(c.args);
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(("\n" + run.err).find("\n" + std::string(c.in_err)), std::string::npos) << run.err;
      EXPECT_EQ(run.out.find("compiling"), std::string::npos);
      EXPECT_TRUE(files_ending(".p2").empty());
      EXPECT_TRUE(files_ending(".cpp").empty());
   }
   EXPECT_NE(zkc("bad.xml").err.find("bad.xml:3: error: "), std::string::npos);
   EXPECT_NE(zkc("deep.xml").err.find("deep.xml:1: error: elements nested too deeply"), std::string::npos);
}

// Components that each hold a group referring to the next nest the flattened schema
// deeper than the input: the reader's nesting limit applies to the first pass file.
TEST_F(CommandLine, FlattenedSchemaWithinTheNestingLimit)
{
   const auto chained = [this](int count) {
      std::string components;
      for (int k = 0; k < count; ++k)
         components += "<component name='Chain" + std::to_string(k) + "'><group name='NoChain" + std::to_string(k) +
                       "' required='N'><field name='Text' required='N'/>" +
                       (k + 1 < count ? "<component name='Chain" + std::to_string(k + 1) + "' required='N'/>" : "") +
                       "</group></component>\n";
      std::string fields;
      for (int k = 0; k < count; ++k)
         fields += "<field number='" + std::to_string(20000 + k) + "' name='NoChain" + std::to_string(k) +
                   "' type='NUMINGROUP'/>\n";
      std::string text = replaced(example, "</message>", "<component name='Chain0' required='N'/></message>");
      text = replaced(text, "</fields>", fields + "</fields>");
      return replaced(text, "</components>", components + "</components>");
   };
   // a message's children are at depth 3, and each group of the chain one deeper
   write_file(dir / "deepest.xml", chained(996));
   write_file(dir / "deep.xml", chained(997));
   const Outcome fits = zkc("deepest.xml");
   EXPECT_EQ(fits.status, 0) << fits.err;
   EXPECT_EQ(fits.out, "expanding deepest.xml 2207 => 5221 lines\ncompiling deepest.xml\n");
   const Outcome deep = zkc("-r deep.xml");
   EXPECT_EQ(deep.status, 1);
   EXPECT_EQ(deep.out, "expanding deep.xml 2209 => 5226 lines\n");
   EXPECT_EQ(deep.err, "deep.xml.p1:2012: error: elements nested too deeply\n1 error found in 'deep.xml'\n");
   EXPECT_TRUE(fs::exists(dir / "deep.xml.p1"));
}

TEST_F(CommandLine, Fix50WithoutTransportSchema)
{
   write_file(dir / "fix50.xml", replaced(example, "<fix major='4' minor='4' servicepack='0'>",
                                          "<fix major='5' minor='0' servicepack='0'>"));
   const Outcome run = zkc("fix50.xml");
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "Error: FIX.5.0 requires an additional FIXT schema specification.\n");
   EXPECT_TRUE(files_ending(".p2").empty());
}

// The message names what is wrong: the output directory, or the first pass file in it.
TEST_F(CommandLine, FirstPassFileCannotBeOpened)
{
   write_file(dir / "afile", "");
   fs::create_directories(dir / "taken" / "dorir.xml.p1");
   const struct
   {
      const char *args, *err;
   } cases[] = {
      {"-o missing dorir.xml", "Error opening output directory 'missing/' (No such file or directory)\n"},
      {"-o afile dorir.xml", "Error opening output directory 'afile/' (Not a directory)\n"},
      {"-o taken dorir.xml", "Error opening file 'taken/dorir.xml.p1' (Is a directory)\n"},
   };
   for (const auto &c : cases)
   {
      SCOPED_TRACE(c.args);
      const Outcome run = zkc(c.args);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out, "expanding dorir.xml \n");
      EXPECT_EQ(run.err, c.err);
   }
   EXPECT_TRUE(fs::is_directory(dir / "taken" / "dorir.xml.p1"));
}

TEST_F(CommandLine, SecondPassIntoMissingDirectory)
{
   fs::create_directories(dir / "flat");
   ASSERT_EQ(zkc("-r -o flat dorir.xml").status, 0);
   ASSERT_TRUE(fs::exists(dir / "flat" / "dorir.xml.p1"));
   const Outcome run = zkc("-s -o missing flat/dorir.xml.p1");
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "Error opening output directory 'missing/' (No such file or directory)\n");
   EXPECT_EQ(run.out, "");
}

// ---- outputs on disk ----------------------------------------------------------------------

TEST_F(CommandLine, CommitKeepsOneOldGeneration)
{
   const Outcome first = zkc("dorir.xml");
   ASSERT_EQ(first.status, 0) << first.err;
   EXPECT_EQ(first.err, "");
   const std::string lines_in = std::to_string(std::count(example.begin(), example.end(), '\n'));
   EXPECT_EQ(first.out.rfind("expanding dorir.xml " + lines_in + " => ", 0), 0u) << first.out;
   EXPECT_NE(first.out.find(" lines\ncompiling dorir.xml\n"), std::string::npos) << first.out;
   EXPECT_EQ(files_ending(".cpp").size() + files_ending(".hpp").size(), 6u);
   EXPECT_TRUE(files_ending(".old").empty());
   EXPECT_TRUE(files_ending(".p1").empty());
   EXPECT_TRUE(files_ending(".p2").empty());
   EXPECT_FALSE(fs::exists(dir / session_header));
   mark_outputs("// first\n");

   ASSERT_EQ(zkc("dorir.xml").status, 0);
   EXPECT_EQ(files_ending(".old"), with_ending(".old"));
   EXPECT_TRUE(outputs_marked("// first\n", ".old"));
   EXPECT_FALSE(outputs_marked("// first\n"));
   for (const char *name : committed_names)
      EXPECT_FALSE(read_file(dir / name).empty()) << name;

   ASSERT_EQ(zkc("dorir.xml").status, 0);
   EXPECT_FALSE(outputs_marked("// first\n", ".old"));
   EXPECT_TRUE(files_ending(".p2").empty());
}

TEST_F(CommandLine, SessionHeaderOnlyWithARole)
{
   ASSERT_EQ(zkc("-c client dorir.xml").status, 0);
   EXPECT_TRUE(fs::exists(dir / session_header));
   ASSERT_EQ(zkc("dorir.xml").status, 0);
   EXPECT_FALSE(fs::exists(dir / session_header));
   EXPECT_FALSE(fs::exists(dir / (std::string(session_header) + ".old")));
   EXPECT_TRUE(files_ending(".p2").empty());
}

TEST_F(CommandLine, CompileErrorsLeaveThePreviousOutputs)
{
   ASSERT_EQ(zkc("dorir.xml").status, 0);
   mark_outputs("// good\n");
   write_file(dir / "dorir.xml", compile_error_schema());

   const Outcome run = zkc("dorir.xml");
   EXPECT_EQ(run.status, 1);
   EXPECT_NE(run.err.find("dorir.xml:"), std::string::npos);
   EXPECT_NE(run.err.find("\n1 error.\n"), std::string::npos) << run.err;
   EXPECT_TRUE(outputs_marked("// good\n"));
   EXPECT_TRUE(files_ending(".p2").empty());
   EXPECT_TRUE(files_ending(".old").empty());

   EXPECT_EQ(zkc("-k dorir.xml").status, 1);
   EXPECT_EQ(files_ending(".p2").size(), 7u);
   EXPECT_TRUE(outputs_marked("// good\n"));

   const Outcome ignored = zkc("-i dorir.xml");
   EXPECT_EQ(ignored.status, 0);
   EXPECT_NE(ignored.err.find("1 error."), std::string::npos);
   EXPECT_FALSE(outputs_marked("// good\n"));
   EXPECT_TRUE(outputs_marked("// good\n", ".old"));
   EXPECT_TRUE(files_ending(".p2").empty());
}

// A type zkc does not know is a warning on a field that nothing uses (the schema compiles)
// and fails the run, once at the definition, where a message uses the field.
TEST_F(CommandLine, UnknownFieldTypeFailsTheRunOnlyWhereUsed)
{
   write_file(dir / "dorir.xml",
              replaced(example, "  </fields>", "    <field number='9000' name='Spare' type='STRNG'/>\n  </fields>"));
   Outcome run = zkc("dorir.xml");
   EXPECT_EQ(run.status, 0);
   EXPECT_EQ(run.err, "dorir.xml:214: warning: Unknown field type: STRNG in Spare\n1 warning.\n");
   mark_outputs("// good\n");

   write_file(dir / "dorir.xml", replaced(example, "name='Account' type='STRING'", "name='Account' type='STRNG'"));
   run = zkc("dorir.xml");
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "dorir.xml:108: error: Unknown field type: STRNG in Account\n1 error.\n");
   EXPECT_TRUE(outputs_marked("// good\n"));
}

TEST_F(CommandLine, FirstPassErrorsCompileNothing)
{
   write_file(dir / "dorir.xml", replaced(example, "<component name='OrderQtyData' required='Y'/>",
                                          "<component name='NoSuchComponent' required='Y'/>"));
   Outcome run = zkc("dorir.xml");
   EXPECT_EQ(run.status, 1);
   EXPECT_NE(run.err.find("Could not find component 'NoSuchComponent'"), std::string::npos) << run.err;
   EXPECT_EQ(run.out.find("compiling"), std::string::npos);
   EXPECT_TRUE(files_ending(".p2").empty());
   EXPECT_TRUE(files_ending(".cpp").empty());
   run = zkc("-k dorir.xml");
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(files_ending(".p2").size(), 7u);
}

TEST_F(CommandLine, FullPathsNameTheSchemaAsGiven)
{
   fs::create_directories(dir / "schemas");
   write_file(dir / "schemas" / "dorir.xml", replaced(example, "<component name='OrderQtyData' required='Y'/>",
                                                      "<component name='NoSuchComponent' required='Y'/>"));
   write_file(dir / "schemas" / "compile.xml", compile_error_schema());
   write_file(dir / "schemas" / "bad.xml", "<fix major='4' minor='4'>\n<fields>\n</fix>\n");
   // the two streams into one file, as a build log holds them
   const auto merged = [this](const std::string &args) {
      const std::string command =
         "cd '" + dir.string() + "' && '" ZKC_BINARY "' " + args + " >merged.log 2>&1; echo $? >merged.status";
      EXPECT_EQ(std::system(command.c_str()), 0);
      EXPECT_EQ(read_file(dir / "merged.status"), "1\n") << args;
      return read_file(dir / "merged.log");
   };
   const std::string lines_in(std::to_string(std::count(example.begin(), example.end(), '\n')));
   // each diagnostic on a line of its own: the progress line is written once it is whole
   for (const char *given : {"schemas/", ""})
   {
      const std::regex first_pass(std::string(given) +
                                  "dorir\\.xml:[0-9]+: error: Could not find component 'NoSuchComponent'\n"
                                  "expanding dorir\\.xml " +
                                  lines_in + " => [0-9]+ lines\n1 error\\.\n");
      const std::string log(merged(std::string(*given ? "-L " : "") + "schemas/dorir.xml"));
      EXPECT_TRUE(std::regex_match(log, first_pass)) << log;
   }

   const Outcome compiled = zkc("--full-paths schemas/compile.xml");
   EXPECT_EQ(compiled.status, 1);
   EXPECT_EQ(compiled.err.rfind("schemas/compile.xml:", 0), 0u) << compiled.err;
   EXPECT_NE(compiled.out.find("\ncompiling compile.xml\n"), std::string::npos) << compiled.out;

   const Outcome unread = zkc("-L -x schemas/bad.xml schemas/dorir.xml");
   EXPECT_EQ(unread.status, 1);
   EXPECT_EQ(unread.err, "schemas/bad.xml:3: error: mismatched tag\n1 error found in 'schemas/bad.xml'\n");
   EXPECT_EQ(unread.out, "expanding dorir.xml \n");
   EXPECT_EQ(zkc("-L schemas/bad.xml").err,
             "schemas/bad.xml:3: error: mismatched tag\n1 error found in 'schemas/bad.xml'\n");
}

// A fault of the transport schema is reported in it, at its own line: by its base name,
// or with -L by its path as given; what comes from the schema keeps the schema's name.
TEST_F(CommandLine, TransportSchemaFaultsNameTheTransportSchema)
{
   fs::create_directories(dir / "schemas");
   write_file(dir / "schemas" / "fixt.xml",
              replaced(example, "<field name='TestReqID' required='Y'/>", "<field name='NoSuchField' required='Y'/>"));
   const std::string lines_before(example.substr(0, example.find("<field name='TestReqID' required='Y'/>")));
   const std::string line(std::to_string(std::count(lines_before.begin(), lines_before.end(), '\n') + 1));
   for (const char *given : {"", "schemas/"})
   {
      SCOPED_TRACE(given);
      const Outcome run = zkc(std::string(*given ? "-L " : "") + "-x schemas/fixt.xml dorir.xml");
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err.rfind(std::string(given) + "fixt.xml:" + line + ": error: Could not find field 'NoSuchField'\n",
                              0),
                0u)
         << run.err;
      // the schema's messages repeat the transport schema's: the repetition is the schema's
      EXPECT_NE(run.err.find("\ndorir.xml:18: error: Could not add message 'Heartbeat' (0)\n"), std::string::npos)
         << run.err;
   }
}

// -q drops the progress lines alone: a clean run prints nothing at all.
TEST_F(CommandLine, QuietKeepsErrorsWarningsAndReports)
{
   const Outcome clean = zkc("-q dorir.xml");
   EXPECT_EQ(clean.status, 0);
   EXPECT_EQ(clean.out, "");
   EXPECT_EQ(clean.err, "");
   const Outcome verbose = zkc("--quiet -V dorir.xml");
   EXPECT_EQ(verbose.status, 0);
   EXPECT_NE(verbose.out.find(" fields defined\n"), std::string::npos) << verbose.out;
   EXPECT_EQ(verbose.out.find("expanding"), std::string::npos) << verbose.out;
   EXPECT_EQ(verbose.out.find("compiling"), std::string::npos) << verbose.out;
   write_file(dir / "dorir.xml", compile_error_schema());
   const Outcome failed = zkc("-q dorir.xml");
   EXPECT_EQ(failed.status, 1);
   EXPECT_EQ(failed.out, "");
   EXPECT_NE(failed.err.find("dorir.xml:"), std::string::npos) << failed.err;
   EXPECT_NE(failed.err.find("\n1 error.\n"), std::string::npos) << failed.err;
}

TEST_F(CommandLine, SourceDateEpochFixesTheCreationTime)
{
   fs::create_directories(dir / "one");
   fs::create_directories(dir / "two");
   const std::string fixed("SOURCE_DATE_EPOCH=1700000000");
   ASSERT_EQ(zkc("-r -c client -o one dorir.xml", "one", fixed).status, 0);
   ASSERT_EQ(zkc("-r -c client -o two dorir.xml", "two", fixed).status, 0);
   std::size_t compared(0);
   for (const auto &entry : fs::directory_iterator(dir / "one"))
   {
      const std::string name(entry.path().filename().string());
      EXPECT_EQ(read_file(entry.path()), read_file(dir / "two" / name)) << name;
      ++compared;
   }
   EXPECT_EQ(compared, 8u); // the seven outputs and the first pass file
   const std::string types(read_file(dir / "one" / "Dorir_types.cpp"));
   EXPECT_NE(types.find("// *** zkc generated file: DO NOT EDIT! Created: 2023-11-14 22:13:20 ***\n"),
             std::string::npos);
   EXPECT_NE(types.find("\nCopyright (C) 2026-23\n"), std::string::npos);

   // a value that is no number of seconds is ignored with a warning; -W keeps only the count
   for (const char *value : {"'17e8'", "''", "-1", "' 1700000000'", "253402300800", "946684799"})
   {
      SCOPED_TRACE(value);
      const Outcome run = zkc("-o one dorir.xml", "bad", std::string("SOURCE_DATE_EPOCH=") + value);
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(first_line(run.err).rfind("warning: SOURCE_DATE_EPOCH '", 0), 0u) << run.err;
      EXPECT_NE(run.err.find("' is not a number of seconds from 946684800 to 253402300799, ignored\n1 warning.\n"),
                std::string::npos)
         << run.err;
      EXPECT_EQ(read_file(dir / "one" / "Dorir_types.cpp").find("Created: 2023-11-14"), std::string::npos);
   }
   EXPECT_EQ(zkc("-W -o one dorir.xml", "quiet", "SOURCE_DATE_EPOCH=x").err, "1 warning.\n");
   ASSERT_EQ(zkc("-o one dorir.xml", "earliest", "SOURCE_DATE_EPOCH=946684800").status, 0);
   EXPECT_NE(read_file(dir / "one" / "Dorir_types.cpp").find("\nCopyright (C) 2026- 0\n"), std::string::npos);
   ASSERT_EQ(zkc("-o one dorir.xml", "latest", "SOURCE_DATE_EPOCH=253402300799").status, 0);
   EXPECT_NE(read_file(dir / "one" / "Dorir_types.cpp").find("Created: 9999-12-31 23:59:59 ***"), std::string::npos);
}

TEST_F(CommandLine, RetainExtensionAndNowarn)
{
   const Outcome run = zkc("-r -e dorir.xml");
   ASSERT_EQ(run.status, 0) << run.err;
   EXPECT_TRUE(fs::exists(dir / "dorir.xml.p1"));
   EXPECT_EQ(files_ending(".cxx").size() + files_ending(".hxx").size(), 6u);
   EXPECT_TRUE(files_ending(".cpp").empty());

   // an unknown custom field message is a warning: the line goes with -W, the total stays
   const std::string field = "-F \"<field number='9999' name='Extra' type='STRING' messages='Nosuch:Y'/>\"";
   const Outcome warned = zkc(field + " dorir.xml");
   EXPECT_EQ(warned.status, 0);
   EXPECT_EQ(warned.err, "message: Nosuch not found for custom specification\n1 warning.\n");
   const Outcome quiet = zkc("-W " + field + " dorir.xml");
   EXPECT_EQ(quiet.status, 0);
   EXPECT_EQ(quiet.err, "1 warning.\n");
}

TEST_F(CommandLine, MalformedCustomFieldsFailTheRun)
{
   ASSERT_EQ(zkc("dorir.xml").status, 0);
   mark_outputs("// good\n");
   const Outcome run = zkc("-F \"<field number='9999' name='Extra' messages='Logon:Y'\" dorir.xml");
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err.rfind("xfields:1: error: ", 0), 0u) << run.err;
   EXPECT_TRUE(outputs_marked("// good\n"));
}

TEST_F(CommandLine, DumpWritesTheFlattenedSchema)
{
   const Outcome run = zkc("-d dorir.xml");
   EXPECT_EQ(run.status, 0);
   EXPECT_NE(run.out.find("<fix"), std::string::npos);
   EXPECT_NE(run.out.find("NoPartySubIDs"), std::string::npos);
   EXPECT_TRUE(files_ending(".p2").empty());
}

// Writes fail past a file size limit (ulimit -f) when SIGXFSZ is ignored: the first pass
// file (13 kB) fails below 13,000 bytes, the classes header (23 kB) alone below 16,000.
TEST_F(CommandLine, FailedWriteLeavesEveryPreviousOutput)
{
   ASSERT_EQ(zkc("dorir.xml").status, 0);
   mark_outputs("// good\n");

   const Outcome run = zkc_limited({"dorir.xml"}, 16000, true);
   EXPECT_EQ(run.status, 1);
   EXPECT_NE(run.err.find("Error writing file './Dorir_classes.hpp.p2' (File too large)\n"), std::string::npos)
      << run.err;
   EXPECT_NE(run.err.find("1 error.\n"), std::string::npos);
   EXPECT_TRUE(outputs_marked("// good\n"));
   EXPECT_TRUE(files_ending(".old").empty());
   EXPECT_TRUE(files_ending(".p2").empty());

   // with -i the outputs are committed all the same, but the run still fails
   const Outcome ignored = zkc_limited({"-i", "dorir.xml"}, 16000, true);
   EXPECT_EQ(ignored.status, 1);
   EXPECT_NE(ignored.err.find("Error writing file './Dorir_classes.hpp.p2'"), std::string::npos);
   EXPECT_TRUE(outputs_marked("// good\n", ".old"));
}

TEST_F(CommandLine, FailedFirstPassWrite)
{
   for (const char *retain : {"", "-r"})
   {
      SCOPED_TRACE(retain);
      std::vector<std::string> args{"dorir.xml"};
      if (*retain)
         args.insert(args.begin(), retain);
      const Outcome run = zkc_limited(args, 13000, true);
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find("Error writing file './dorir.xml.p1' (File too large)"), std::string::npos) << run.err;
      // a partial first pass file goes, even with -r
      EXPECT_TRUE(files_ending(".p1").empty());
      EXPECT_TRUE(files_ending(".p2").empty());
   }
}

// Past the limit with SIGXFSZ at its default, the run ends as an interruption does:
// 128 + 25, its temporaries removed, the previous outputs as they were.
TEST_F(CommandLine, FileSizeLimitSignalEndsTheRunClean)
{
   ASSERT_EQ(zkc("dorir.xml").status, 0);
   mark_outputs("// good\n");
   for (rlim_t limit : {13000, 16000})
   {
      SCOPED_TRACE(limit);
      const Outcome run = zkc_limited({"dorir.xml"}, limit, false);
      EXPECT_EQ(run.status, 128 + SIGXFSZ);
      EXPECT_TRUE(files_ending(".p1").empty());
      EXPECT_TRUE(files_ending(".p2").empty());
      EXPECT_TRUE(files_ending(".old").empty());
      EXPECT_TRUE(outputs_marked("// good\n"));
   }
}

TEST_F(CommandLine, ComponentFanOutStopsAtTheExpansionBound)
{
   ASSERT_EQ(zkc("dorir.xml").status, 0);
   mark_outputs("// good\n");
   // thirty levels of a component used twice: 2^29 copies of one field unless stopped
   std::string fan;
   for (int i = 0; i < 30; ++i)
   {
      const std::string next = "Fan" + std::to_string(i + 1);
      fan += "    <component name='Fan" + std::to_string(i) + "'>\n";
      fan += i < 29 ? "      <component name='" + next + "' required='Y'/>\n      <component name='" + next +
                         "' required='N'/>\n"
                    : std::string("      <field name='Text' required='N'/>\n");
      fan += "    </component>\n";
   }
   const std::string schema = replaced(replaced(example, "  </components>", fan + "  </components>"),
                                       "<field name='Text' required='N'/>", "<component name='Fan0' required='N'/>");
   write_file(dir / "fan.xml", schema);
   const std::regex located("fan\\.xml:([0-9]+): error: Flattened schema exceeds 100 times the size of the input "
                            "while expanding component '(Fan[0-9]+)'\n1 error\\.\n");
   for (const char *args : {"fan.xml", "-r fan.xml"})
   {
      SCOPED_TRACE(args);
      const Outcome run = zkc(args);
      EXPECT_EQ(run.status, 1);
      const std::string lines_in = std::to_string(std::count(schema.begin(), schema.end(), '\n'));
      EXPECT_EQ(run.out, "expanding fan.xml " + lines_in + " => \n");
      std::smatch match;
      ASSERT_TRUE(std::regex_match(run.err, match, located)) << run.err;
      // the line refers to the component named
      std::istringstream is(schema);
      std::string line;
      for (int n = std::stoi(match[1]); n > 0; --n)
         std::getline(is, line);
      EXPECT_NE(line.find("<component name='" + match[2].str() + "'"), std::string::npos) << line;
      EXPECT_TRUE(files_ending(".p1").empty());
      EXPECT_TRUE(files_ending(".p2").empty());
      EXPECT_TRUE(files_ending(".old").empty());
      EXPECT_TRUE(outputs_marked("// good\n"));
   }
}

// Whatever zkc would replace must be a regular file, and no input may be one of the files
// it writes: each is refused before anything is written (no first pass file, no temporary).
TEST_F(CommandLine, RefusedBeforeAnythingIsWritten)
{
   fs::create_directories(dir / "out");
   write_file(dir / "outside.txt", "outside\n");
   struct Case
   {
      const char *args;
      std::function<void(const fs::path &)> make;
      const char *err_first_line;
   } const cases[] = {
      {"-o '' dorir.xml", [](const fs::path &) {}, "Error: '' is not a valid output directory"},
      {"-o out dorir.xml", [](const fs::path &out) { fs::create_directories(out / "Dorir_router.hpp" / "inside"); },
       "Error: 'out/Dorir_router.hpp' is not a regular file: zkc replaces only regular files"},
      {"-o out dorir.xml", [](const fs::path &out) { fs::create_directories(out / "Dorir_router.hpp.old" / "inside"); },
       "Error: 'out/Dorir_router.hpp.old' is not a regular file: zkc replaces only regular files"},
      {"-o out dorir.xml",
       [this](const fs::path &out) { fs::create_symlink(dir / "outside.txt", out / "Dorir_types.cpp"); },
       "Error: 'out/Dorir_types.cpp' is not a regular file: zkc replaces only regular files"},
      {"-o out dorir.xml", [](const fs::path &out) { mkfifo((out / "Dorir_traits.cpp").c_str(), 0644); },
       "Error: 'out/Dorir_traits.cpp' is not a regular file: zkc replaces only regular files"},
      {"-o out out/Dorir_types.hpp", [this](const fs::path &out) { write_file(out / "Dorir_types.hpp", example); },
       "Error: the input 'out/Dorir_types.hpp' is 'out/Dorir_types.hpp', a file this run would replace"},
      {"-o out dorir.xml",
       [this](const fs::path &out) { fs::create_hard_link(dir / "dorir.xml", out / "dorir.xml.p1"); },
       "Error: the input 'dorir.xml' is 'out/dorir.xml.p1', a file this run would replace"},
      {"-o out -x dorir.xml dorir.xml",
       [this](const fs::path &out) { fs::create_hard_link(dir / "dorir.xml", out / "Dorir_classes.cpp.old"); },
       "Error: the input 'dorir.xml' is 'out/Dorir_classes.cpp.old', a file this run would replace"},
   };
   for (const Case &c : cases)
   {
      SCOPED_TRACE(c.args);
      fs::remove_all(dir / "out");
      fs::create_directories(dir / "out");
      c.make(dir / "out");
      const auto before = listing(dir / "out");
      const Outcome run = zkc(c.args);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(first_line(run.err), c.err_first_line);
      EXPECT_EQ(listing(dir / "out"), before);
      EXPECT_TRUE(files_ending(".p1").empty());
      EXPECT_EQ(read_file(dir / "outside.txt"), "outside\n");
      EXPECT_EQ(read_file(dir / "dorir.xml"), example);
   }
}

// Whatever stands where a temporary goes is removed, a symlink itself and never its
// target, and the file created afresh.
TEST_F(CommandLine, TemporariesAreNeverOpenedThroughASymlink)
{
   write_file(dir / "outside.txt", "outside\n");
   fs::create_directories(dir / "out");
   fs::create_symlink(dir / "outside.txt", dir / "out" / "Dorir_traits.cpp.p2");
   fs::create_symlink(dir / "outside.txt", dir / "out" / "dorir.xml.p1");
   const Outcome run = zkc("-r -o out dorir.xml");
   EXPECT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(read_file(dir / "outside.txt"), "outside\n");
   for (const char *name : {"Dorir_traits.cpp", "dorir.xml.p1"})
   {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "out" / name))) << name;
      EXPECT_GT(fs::file_size(dir / "out" / name), 1000u) << name;
   }
}

// What zkc prints is checked as what it writes: a full or closed standard output fails the
// run; an input without end is read no further than the bound, and leaves nothing behind.
TEST_F(CommandLine, ConsoleFailuresAndEndlessInput)
{
   struct Case
   {
      const char *args; // after the redirection of the standard output
      const char *in_err;
   } const cases[] = {
      {"-d dorir.xml >/dev/full", "Error writing the standard output (No space left on device)\n"},
      {"-d dorir.xml >&-", "Error writing the standard output (Bad file descriptor)\n"},
      {"dorir.xml >&-", "Error writing the standard output (Bad file descriptor)\n"},
      {"-v >/dev/full", "Error writing the standard output (No space left on device)\n"},
      {"/dev/zero >/dev/null", "zero:1: error: not well-formed (invalid token)\n1 error found in 'zero'\n"},
   };
   for (const Case &c : cases)
   {
      SCOPED_TRACE(c.args);
      const std::string command = "cd '" + dir.string() + "' && '" ZKC_BINARY "' " + c.args + " 2>run.err";
      const int rc = std::system(command.c_str());
      EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 1);
      const std::string err = read_file(dir / "run.err");
      EXPECT_NE(err.find(c.in_err), std::string::npos) << err;
      EXPECT_TRUE(files_ending(".p1").empty());
      EXPECT_TRUE(files_ending(".p2").empty());
   }
   // the outputs of the closed standard output's run are committed all the same
   EXPECT_EQ(files_ending(".cpp").size(), 3u);
}

// A run that finds the directory locked says, after 2 seconds, by which process, and waits on.
TEST_F(CommandLine, WaitingForTheLockSaysWhoHoldsIt)
{
   const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
   ASSERT_GE(fd, 0);
   ASSERT_EQ(flock(fd, LOCK_EX), 0);
   write_file(dir / ".zkc-lock", "4242\n");
   const std::string command = "cd '" + dir.string() + "' && '" ZKC_BINARY "' dorir.xml >run.out 2>run.err";
   FILE *run = popen(command.c_str(), "r");
   ASSERT_TRUE(run);
   const std::string said = "waiting for the output directory './', locked by process 4242\n";
   for (int i = 0; i < 60000 && read_file(dir / "run.err") != said; ++i)
      usleep(2000);
   EXPECT_EQ(read_file(dir / "run.err"), said);
   EXPECT_FALSE(fs::exists(dir / "Dorir_types.cpp"));
   flock(fd, LOCK_UN);
   close(fd);
   const int rc = pclose(run);
   EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 0) << read_file(dir / "run.err");
   EXPECT_TRUE(fs::exists(dir / "Dorir_types.cpp"));
   EXPECT_FALSE(fs::exists(dir / ".zkc-lock"));
}

TEST_F(CommandLine, ConcurrentRunsIntoOneDirectory)
{
   fs::create_directories(dir / "reference");
   ASSERT_EQ(zkc("-o reference dorir.xml").status, 0);
   fs::create_directories(dir / "shared");
   const std::string one = "'" ZKC_BINARY "' -o shared dorir.xml >one.out 2>&1; echo $? >one.status";
   const std::string two = "'" ZKC_BINARY "' -o shared dorir.xml >two.out 2>&1; echo $? >two.status";
   for (int round = 0; round < 3; ++round)
   {
      ASSERT_EQ(std::system(("cd '" + dir.string() + "' && { (" + one + ") & (" + two + ") & wait; }").c_str()), 0);
      EXPECT_EQ(read_file(dir / "one.status"), "0\n") << read_file(dir / "one.out");
      EXPECT_EQ(read_file(dir / "two.status"), "0\n") << read_file(dir / "two.out");
      for (const char *name : committed_names)
      {
         ASSERT_TRUE(fs::exists(dir / "shared" / name)) << name;
         EXPECT_EQ(fs::file_size(dir / "shared" / name), fs::file_size(dir / "reference" / name)) << name;
      }
      for (const auto &entry : fs::directory_iterator(dir / "shared"))
         EXPECT_NE(entry.path().extension(), ".p2") << entry.path();
   }
}

TEST_F(CommandLine, CommitFromALongWorkingDirectory)
{
   for (int i = 0; i < 6; ++i)
      dir /= std::string(200, 'a' + i);
   fs::create_directories(dir);
   ASSERT_GT(dir.string().size(), 1200u);
   write_file(dir / "dorir.xml", example);
   const Outcome run = zkc("-V -F \"" +
                           std::string("<field number='9999' name='SampleUserField' type='STRING' "
                                       "messages='NewOrderSingle:Y ExecutionReport:Y "
                                       "OrderCancelRequest:N' />") +
                           "\" dorir.xml");
   EXPECT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(run.err, "");
   EXPECT_NE(run.out.find("\n1 candidate custom fields found\n"), std::string::npos) << run.out;
   EXPECT_EQ(files_ending(".cpp").size() + files_ending(".hpp").size(), 6u);
   EXPECT_NE(read_file(dir / "Dorir_types.hpp").find("SampleUserField"), std::string::npos);
}

} // namespace
