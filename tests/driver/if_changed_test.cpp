// -z (--if-changed): an output whose new text differs from the current file in nothing but
// the creation-time line stays as it is, and only the outputs that changed are committed.

#include <gtest/gtest.h>

#include "driver/unchanged_output.hpp"
#include "example_folder.hpp"
#include "files_on_disk.hpp"
#include "scratch.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zkctest::creation_line;
using zkctest::read_file;
using zkctest::scratch_path;
using zkctest::write_file;

const std::string divider = "//" + std::string(97, '-') + "\n";

/// A preamble as the writers begin a file, then the body.
std::string generated(const std::string &time, const std::string &body)
{
   return divider + creation_line(time) + divider + "// Copyright 2026\n" + divider + body;
}

// ---- the comparison ------------------------------------------------------------------------

struct Texts
{
   const char *name;
   std::string fresh, current;
   bool unchanged;
};

// a body longer than the comparison's chunks, so that the two files' chunks are out of step
// whenever the creation lines differ in length
const std::string long_body = [] {
   std::string body;
   for (int i = 0; i < 20000; ++i)
      body += "   static const int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
   return body;
}();

std::string with_last_byte(std::string text, char c)
{
   text.back() = c;
   return text;
}

const Texts texts[] = {
   {"Identical", generated("2026-12-21 10:00:00", "int a;\n"), generated("2026-12-21 10:00:00", "int a;\n"), true},
   {"OnlyTheTime", generated("2026-12-21 10:00:01", "int a;\n"), generated("2001-02-03 04:05:06", "int a;\n"), true},
   {"TimesOfOtherLengths", generated("2026-12-21 10:00:01", long_body), generated("", long_body), true},
   {"LongAndTheSame", generated("2026-12-21 10:00:01", long_body), generated("2026-12-21 09:00:00", long_body), true},
   {"LongDifferingInTheLastByte", generated("2026-12-21 10:00:01", long_body),
    with_last_byte(generated("2026-12-21 09:00:00", long_body), ' '), false},
   {"TheBodyToo", generated("2026-12-21 10:00:01", "int a;\n"), generated("2001-02-03 04:05:06", "int b;\n"), false},
   {"BeforeTheCreationLine", "// x\n" + generated("2026-12-21 10:00:01", "int a;\n"),
    "// y\n" + generated("2026-12-21 10:00:01", "int a;\n"), false},
   {"TheCopyrightYear", generated("2026-12-21 10:00:01", "int a;\n"),
    divider + creation_line("2026-12-21 10:00:01") + divider + "// Copyright 2025\n" + divider + "int a;\n", false},
   {"CurrentEndsEarly", generated("2026-12-21 10:00:01", "int a;\n"), generated("2001-02-03 04:05:06", "int a;"),
    false},
   {"CurrentGoesOn", generated("2026-12-21 10:00:01", "int a;\n"), generated("2001-02-03 04:05:06", "int a;\nint b;\n"),
    false},
   {"NoCreationLineAndTheSame", divider + "// session\n" + long_body, divider + "// session\n" + long_body, true},
   {"NoCreationLineAndOneByteApart", divider + "// session\n" + long_body,
    divider + "// session\n" + with_last_byte(long_body, '\r'), false},
   {"CreationLineOnlyInTheCurrentFile", divider + "// Copyright 2026\n" + divider + "int a;\n",
    generated("2001-02-03 04:05:06", "int a;\n"), false},
   {"CreationLineOnlyInTheNewText", generated("2026-12-21 10:00:01", "int a;\n"),
    divider + "// Copyright 2026\n" + divider + "int a;\n", false},
   {"CreationLineElsewhere", generated("2026-12-21 10:00:01", "int a;\n"),
    divider + divider + creation_line("2026-12-21 10:00:01") + "// Copyright 2026\n" + divider + "int a;\n", false},
   {"CreationLineWithoutItsEnd", generated("2026-12-21 10:00:01", "int a;\n"),
    divider + zkctest::creation_prefix + "2001\n" + divider + "// Copyright 2026\n" + divider + "int a;\n", false},
   {"BothEmpty", "", "", true},
};

class UnchangedOutput : public ::testing::TestWithParam<Texts>
{
};

TEST_P(UnchangedOutput, ComparesAllButTheCreationLine)
{
   const Texts &t = GetParam();
   const std::string fresh = scratch_path("out.hpp.p2"), current = scratch_path("out.hpp");
   write_file(fresh, t.fresh);
   write_file(current, t.current);
   EXPECT_EQ(ZELK::unchanged_but_for_creation_time(AT_FDCWD, fresh, current), t.unchanged);
}

INSTANTIATE_TEST_SUITE_P(Texts, UnchangedOutput, ::testing::ValuesIn(texts),
                         [](const ::testing::TestParamInfo<Texts> &info) { return std::string(info.param.name); });

TEST(UnchangedOutputFile, AnyCurrentFileButARegularOneIsReplaced)
{
   const std::string fresh = scratch_path("out.hpp.p2"), current = scratch_path("out.hpp"),
                     target = scratch_path("target.hpp");
   const std::string text = generated("2026-12-21 10:00:01", "int a;\n");
   write_file(fresh, text);
   fs::remove(current);
   EXPECT_FALSE(ZELK::unchanged_but_for_creation_time(AT_FDCWD, fresh, current)) << "absent";
   write_file(target, text);
   fs::create_symlink(target, current);
   EXPECT_FALSE(ZELK::unchanged_but_for_creation_time(AT_FDCWD, fresh, current)) << "a link to the same text";
   fs::remove(current);
   fs::create_directory(current);
   EXPECT_FALSE(ZELK::unchanged_but_for_creation_time(AT_FDCWD, fresh, current)) << "a directory";
   fs::remove(current);
   write_file(current, text);
   EXPECT_TRUE(ZELK::unchanged_but_for_creation_time(AT_FDCWD, fresh, current));
   fs::remove(fresh);
   EXPECT_FALSE(ZELK::unchanged_but_for_creation_time(AT_FDCWD, fresh, current)) << "no new text";
}

// ---- zkc run with -z -----------------------------------------------------------------------

/// What tells whether a file was replaced or rewritten.
struct FileState
{
   ino_t inode = 0;
   std::int64_t mtime_ns = 0;
   bool operator==(const FileState &other) const { return inode == other.inode && mtime_ns == other.mtime_ns; }
};

class IfChanged : public zkctest::ExampleFolder
{
protected:
   /// zkc with the arguments (shell words) in the test's directory, in an environment with the
   /// given assignments; its exit status.
   int zkc(const std::string &args, const std::string &environment = "")
   {
      last = ExampleFolder::zkc(args, "run", environment);
      return last.status;
   }

   /// What the last run wrote to the error stream.
   std::string errors() const { return last.err; }

   /// Every file of the directory but the schemas, with its state.
   std::map<std::string, FileState> files() const
   {
      std::map<std::string, FileState> states;
      for (const auto &entry : fs::directory_iterator(dir))
      {
         const std::string name = entry.path().filename().string();
         if (name == "dorir.xml" || name == "changed.xml")
            continue;
         struct stat st;
         EXPECT_EQ(lstat(entry.path().c_str(), &st), 0) << name;
         states[name] = FileState{st.st_ino, std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
      }
      return states;
   }

   /// Every output as an earlier run would have written it: its creation-time line says 2001
   /// (the session header has none), and it was last modified an hour ago, so that a run that
   /// replaced or rewrote it shows.
   void age_outputs() const
   {
      for (const auto &[name, state] : files())
      {
         const fs::path path = dir / name;
         const std::string text = read_file(path), aged = zkctest::with_creation_time(text, "2001-02-03 04:05:06");
         if (aged != text)
            write_file(path, aged);
         fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
      }
   }

   zkctest::Outcome last;
};

struct OptionSet
{
   const char *name;
   const char *options;
   std::vector<std::string> outputs;
};

const OptionSet option_sets[] = {
   {"WithoutRole",
    "",
    {"Dorir_classes.cpp", "Dorir_classes.hpp", "Dorir_router.hpp", "Dorir_traits.cpp", "Dorir_types.cpp",
     "Dorir_types.hpp"}},
   {"ClientRole",
    "-c client",
    {"Dorir_classes.cpp", "Dorir_classes.hpp", "Dorir_router.hpp", "Dorir_session.hpp", "Dorir_traits.cpp",
     "Dorir_types.cpp", "Dorir_types.hpp"}},
   {"ServerRoleAndExtension",
    "-e -c server -p Rarera",
    {"Rarera_classes.cxx", "Rarera_classes.hxx", "Rarera_router.hxx", "Rarera_session.hxx", "Rarera_traits.cxx",
     "Rarera_types.cxx", "Rarera_types.hxx"}},
};

class IfChangedOptions : public IfChanged, public ::testing::WithParamInterface<OptionSet>
{
};

TEST_P(IfChangedOptions, SameSchemaAgainTouchesNoOutput)
{
   const OptionSet &set = GetParam();
   ASSERT_EQ(zkc(std::string(set.options) + " dorir.xml"), 0) << errors();
   std::vector<std::string> names;
   for (const auto &entry : files())
      names.push_back(entry.first);
   ASSERT_EQ(names, set.outputs);

   // the same second or a later one: the creation lines may or may not differ
   std::map<std::string, FileState> before = files();
   ASSERT_EQ(zkc("-z " + std::string(set.options) + " dorir.xml"), 0) << errors();
   EXPECT_EQ(files(), before) << "no output replaced, no .old, no temporary left";

   // the creation time fixed by the environment, then a later one of the same year
   ASSERT_EQ(zkc("-z " + std::string(set.options) + " dorir.xml", "SOURCE_DATE_EPOCH=1798000000"), 0) << errors();
   before = files();
   ASSERT_EQ(zkc("-z " + std::string(set.options) + " dorir.xml", "SOURCE_DATE_EPOCH=1798000100"), 0) << errors();
   EXPECT_EQ(files(), before);

   // creation lines that certainly differ, written by hand, the rest (the copyright year
   // among it, whatever the clock says) the same
   age_outputs();
   before = files();
   ASSERT_EQ(zkc("--if-changed " + std::string(set.options) + " dorir.xml", "SOURCE_DATE_EPOCH=1798000200"), 0)
      << errors();
   EXPECT_EQ(files(), before);

   // without -z every output is replaced as before
   ASSERT_EQ(zkc(std::string(set.options) + " dorir.xml"), 0) << errors();
   for (const std::string &name : set.outputs)
   {
      EXPECT_FALSE(files().at(name) == before.at(name)) << name;
      EXPECT_TRUE(files().count(name + ".old")) << name;
   }
}

INSTANTIATE_TEST_SUITE_P(Options, IfChangedOptions, ::testing::ValuesIn(option_sets),
                         [](const ::testing::TestParamInfo<OptionSet> &info) { return std::string(info.param.name); });

TEST_F(IfChanged, SchemaChangeReplacesOnlyTheOutputsThatChanged)
{
   ASSERT_EQ(zkc("dorir.xml"), 0) << errors();
   age_outputs();
   const std::map<std::string, FileState> before = files();
   std::map<std::string, std::string> previous;
   for (const auto &entry : before)
      previous[entry.first] = read_file(dir / entry.first);

   // one more value of Side: the types files change, nothing else does
   std::string changed = example;
   const std::string sell = "<value enum='2' description='SELL'/>";
   ASSERT_NE(changed.find(sell), std::string::npos);
   changed.replace(changed.find(sell), sell.size(), sell + "\n    <value enum='Z' description='ZEBRA'/>");
   write_file(dir / "changed.xml", changed);
   ASSERT_EQ(zkc("-z changed.xml"), 0) << errors();

   const std::map<std::string, FileState> after = files();
   std::vector<std::string> names;
   for (const auto &entry : after)
      names.push_back(entry.first);
   EXPECT_EQ(names, (std::vector<std::string>{"Dorir_classes.cpp", "Dorir_classes.hpp", "Dorir_router.hpp",
                                              "Dorir_traits.cpp", "Dorir_types.cpp", "Dorir_types.cpp.old",
                                              "Dorir_types.hpp", "Dorir_types.hpp.old"}));
   for (const char *name : {"Dorir_classes.cpp", "Dorir_classes.hpp", "Dorir_router.hpp", "Dorir_traits.cpp"})
      EXPECT_EQ(after.at(name), before.at(name)) << name;
   for (const std::string name : {"Dorir_types.cpp", "Dorir_types.hpp"})
   {
      EXPECT_EQ(read_file(dir / (name + ".old")), previous.at(name)) << name;
      EXPECT_EQ(after.at(name + ".old").inode, before.at(name).inode) << name;
      EXPECT_NE(read_file(dir / name).find("ZEBRA"), std::string::npos) << name;
   }
}

TEST_F(IfChanged, ARoleAddedLaterWritesTheSessionHeader)
{
   ASSERT_EQ(zkc("dorir.xml"), 0) << errors();
   age_outputs();
   const std::map<std::string, FileState> before = files();
   ASSERT_EQ(zkc("-z -c client dorir.xml"), 0) << errors();
   std::map<std::string, FileState> after = files();
   ASSERT_EQ(after.count("Dorir_session.hpp"), 1u);
   EXPECT_FALSE(after.count("Dorir_session.hpp.old"));
   EXPECT_NE(read_file(dir / "Dorir_session.hpp").find("class"), std::string::npos);
   after.erase("Dorir_session.hpp");
   EXPECT_EQ(after, before);

   // and a run without the role again removes it, and its backup, -z or not
   ASSERT_EQ(zkc("-z dorir.xml"), 0) << errors();
   EXPECT_EQ(files(), before);
}

TEST_F(IfChanged, ARunWithErrorsStillReplacesNothing)
{
   ASSERT_EQ(zkc("dorir.xml"), 0) << errors();
   age_outputs();
   const std::map<std::string, FileState> before = files();
   std::string broken = example;
   const std::string reference = "<field name='TestReqID' required='N'/>";
   ASSERT_NE(broken.find(reference), std::string::npos);
   broken.replace(broken.find(reference), reference.size(), "<field name='NoSuchField' required='N'/>");
   write_file(dir / "changed.xml", broken);
   EXPECT_EQ(zkc("-z changed.xml"), 1);
   EXPECT_EQ(files(), before);
}

} // namespace
