// A Repository version folder made into one schema: the small fixture written
// exactly as expected and compiled by zkc; each fault of the files a located
// error with nothing written.

#include "import_fixture.hpp"

namespace {

using namespace importtest;

const char *const repository_files[] = {"Fields.xml", "Enums.xml", "Components.xml", "Messages.xml",
                                        "MsgContents.xml"};

/// The fixture's files copied into dir/FIX.4.4/Base.
fs::path copy_fixture(const fs::path &dir)
{
   const fs::path base = dir / "FIX.4.4" / "Base";
   fs::create_directories(base);
   for (const char *name : repository_files)
      fs::copy_file(source_path("repository/FIX.4.4/Base") / name, base / name);
   return base;
}

TEST(Repository, the_version_folder_or_its_base_gives_the_expected_schema)
{
   const fs::path dir = fresh_test_dir();
   copy_fixture(dir);
   const std::string expected = read_file(source_path("repository/expected_FIX44.xml"));
   const std::string notes = "Fields.xml:15: note: type date of TradeDate read as LOCALMKTDATE\n"
                             "Fields.xml:22: note: field SecurityStatus renamed SecurityStatusField: a message has its name\n"
                             "Enums.xml:12: note: values of tag 219 left out: Fields.xml does not define it\n"
                             "3 changes\n";
   for (const char *input : {"FIX.4.4", "FIX.4.4/Base/", "FIX.4.4/Base"})
   {
      const Outcome run = import_in(dir, std::string("-o FIX44z.xml ") + input);
      EXPECT_EQ(run.status, 0) << input;
      EXPECT_EQ(run.err, notes) << input;
      EXPECT_EQ(read_file(dir / "FIX44z.xml"), expected) << input;
   }
   const Outcome zkc = zkc_in(dir, "FIX44z.xml");
   EXPECT_EQ(zkc.status, 0) << zkc.err;
   EXPECT_FALSE(has_error(zkc)) << zkc.err;
}

struct RepositoryFault
{
   const char *name;
   const char *file;
   std::string from, to; // to the file's text; from empty: the file is removed
   std::string error;    // "@" stands for the line of to in the changed file
};

const RepositoryFault repository_faults[] = {
   {"missing_file", "Messages.xml", "", "", "Messages.xml: error: missing from the Repository folder FIX.4.4/Base"},
   {"unknown_tag", "MsgContents.xml", "<TagText>112</TagText>", "<TagText>9999</TagText>",
    "MsgContents.xml:@: error: unknown field tag 9999 in Heartbeat"},
   {"unknown_component", "MsgContents.xml", "<TagText>Parties</TagText>", "<TagText>Partys</TagText>",
    "MsgContents.xml:@: error: unknown component Partys in NewOrderSingle"},
   {"unknown_owner", "MsgContents.xml", "<ComponentID>50</ComponentID><TagText>965",
    "<ComponentID>51</ComponentID><TagText>965",
    "MsgContents.xml:@: error: MsgContent of ComponentID 51, which is no message or component"},
   {"unknown_type", "Fields.xml", "<Type>Boolean</Type>", "<Type>Flag</Type>",
    "Fields.xml:@: error: unknown type Flag of PossDupFlag"},
   {"malformed_xml", "Enums.xml", "<Value>Y</Value>", "<Value>Y</Valeu>",
    "Enums.xml:@: error: mismatched tag"},
   {"indent_below_a_component", "MsgContents.xml",
    "<TagText>Parties</TagText><Indent>0</Indent><Position>3</Position><Reqd>0</Reqd></MsgContent>",
    "<TagText>Parties</TagText><Indent>0</Indent><Position>3</Position><Reqd>0</Reqd></MsgContent>"
    "\n<MsgContent><ComponentID>14</ComponentID><TagText>448</TagText><Indent>1</Indent><Position>3.5</Position>"
    "<Reqd>0</Reqd></MsgContent>",
    "MsgContents.xml:@: error: 448 in NewOrderSingle is indented below component Parties"},
};

class BadRepository : public ::testing::TestWithParam<RepositoryFault>
{
};

TEST_P(BadRepository, is_a_located_error_and_nothing_is_written)
{
   const RepositoryFault &c = GetParam();
   const fs::path dir = fresh_test_dir();
   const fs::path base = copy_fixture(dir);
   std::string error = c.error;
   if (c.from.empty())
      fs::remove(base / c.file);
   else
   {
      const std::string text = replaced(read_file(base / c.file), c.from, c.to);
      write_file(base / c.file, text);
      const auto at = error.find('@');
      const std::string last_line = c.to.substr(c.to.rfind('\n') + 1);
      if (at != std::string::npos)
         error.replace(at, 1, std::to_string(line_of(text, last_line)));
   }
   const Outcome run = import_in(dir, "-o out.xml FIX.4.4");
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.out, "");
   EXPECT_EQ(run.err.substr(0, run.err.find('\n')), error) << run.err;
   EXPECT_NE(run.err.find("\n1 error\n"), std::string::npos) << run.err;
   EXPECT_FALSE(fs::exists(dir / "out.xml"));
   EXPECT_EQ(names_in(dir), std::vector<std::string>{"FIX.4.4"});
}

INSTANTIATE_TEST_SUITE_P(Repository, BadRepository, ::testing::ValuesIn(repository_faults),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Repository, a_folder_without_fields_is_an_error)
{
   const fs::path dir = fresh_test_dir();
   fs::create_directories(dir / "empty");
   const Outcome run = import_in(dir, "empty");
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "empty: error: no Fields.xml in this folder nor in its Base folder\n1 error\n");
}

} // namespace
