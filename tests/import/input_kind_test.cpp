// What zkc-import reads is told by the input's root (and, for a folder, its
// files); anything else is refused with a named error, status 1 and nothing written.

#include "import_fixture.hpp"

namespace {

using namespace importtest;

struct Refusal
{
   const char *name;
   // The path may lead through folders, which the test creates; the errors name the file by its
   // last part, as in Fields.xml:2.
   std::string path, text; // the input made in the test's folder
   // Complete but for the closing count, which the test appends.
   std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it must share Refusal's namespace;
// without it a case would be printed as raw bytes.
void PrintTo(const Refusal &c, std::ostream *os) { *os << c.name; }

// The line in an error is that of the root element: 2 for html_page, after its DOCTYPE, and 2 for
// one_repository_file, after the XML declaration. The Orchestra cases show that the whole
// namespace decides, not the element's name or its prefix: the last one differs from an accepted
// namespace just in ending in repositories instead of repository.
const Refusal refusals[] = {
   {"html_page", "page.html", "<!DOCTYPE html>\n<html><body><p>fix</p></body></html>\n",
    "page.html:2: error: root element html is neither fix (a dictionary in zkc's format) nor an Orchestra repository"},
   {"one_repository_file", "FIX.4.4/Base/Fields.xml",
    "<?xml version='1.0'?>\n<Fields version='FIX.4.4'>\n "
    "<Field><Tag>1</Tag><Name>Account</Name><Type>String</Type></Field>\n"
    "</Fields>\n",
    "Fields.xml:2: error: one file of a FIX Repository version: give the folder that holds it (FIX.4.4/Base)"},
   {"orchestra_draft_namespace", "draft.xml",
    "<fixr:repository xmlns:fixr='http://fixprotocol.io/2016/fixrepository' version='FIX.4.4'/>\n",
    "draft.xml:1: error: root fixr:repository in the namespace http://fixprotocol.io/2016/fixrepository, not that of a "
    "FIX Orchestra repository (http://fixprotocol.io/<year>/orchestra/repository, 2020 or later)"},
   {"repository_in_no_namespace", "plain.xml", "<repository version='FIX.4.4'/>\n",
    "plain.xml:1: error: root repository in no namespace, not that of a FIX Orchestra repository "
    "(http://fixprotocol.io/<year>/orchestra/repository, 2020 or later)"},
   {"prefix_declared_for_another_namespace", "other.xml",
    "<o:repository xmlns:o='http://fixprotocol.io/2020/orchestra/repositories' version='FIX.4.4'/>\n",
    "other.xml:1: error: root o:repository in the namespace http://fixprotocol.io/2020/orchestra/repositories, not "
    "that "
    "of a FIX Orchestra repository (http://fixprotocol.io/<year>/orchestra/repository, 2020 or later)"},
};

class Refused : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(Refused, is_a_named_error_and_nothing_is_written)
{
   const Refusal &c = GetParam();
   const fs::path dir = fresh_scratch_dir();
   // Does nothing where the file lies in dir itself; for one_repository_file it makes
   // FIX.4.4/Base.
   fs::create_directories((dir / c.path).parent_path());
   write_file(dir / c.path, c.text);
   const Outcome run = import_in(dir, "-o out.xml " + c.path);
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.out, "");
   EXPECT_EQ(run.err, c.error + "\n1 error\n");
   EXPECT_FALSE(fs::exists(dir / "out.xml"));
}

INSTANTIATE_TEST_SUITE_P(InputKind, Refused, ::testing::ValuesIn(refusals),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(InputKind, the_session_file_is_an_orchestra_file)
{
   const fs::path dir = fresh_scratch_dir();
   write_file(dir / "app.xml", read_file(source_path("orchestra_mini.xml")));
   // A dictionary that zkc-import accepts as INPUT, so the refusal is for its kind and not for its
   // content.
   write_file(dir / "session.xml", read_file(source_path("mini.xml")));
   const Outcome run = import_in(dir, "-o out.xml --session session.xml app.xml");
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "session.xml:1: error: --session takes an Orchestra file, not a dictionary file\n1 error\n");
   EXPECT_FALSE(fs::exists(dir / "out.xml"));
}

TEST(InputKind, the_options_of_orchestra_input_are_refused_for_the_others)
{
   const fs::path dir = fresh_scratch_dir();
   write_file(dir / "FIX42.xml", read_file(source_path("mini.xml")));
   // x.xml does not exist, yet the expected error is about the kind of INPUT, so that must be
   // settled before a missing session file is reported. One text names all three options whichever
   // was given, and no synopsis follows, unlike for a malformed command line.
   for (const char *option : {"--scenario Simple", "--session x.xml", "--base-version FIX.4.4"})
   {
      const Outcome run = import_in(dir, std::string("-o out.xml ") + option + " FIX42.xml");
      EXPECT_EQ(run.status, 1) << option;
      EXPECT_EQ(run.err, "zkc-import: error: --session, --scenario and --base-version are for an Orchestra file, and "
                         "INPUT is a dictionary file\n1 error\n")
         << option;
      EXPECT_FALSE(fs::exists(dir / "out.xml"));
   }
}

} // namespace
