// A Repository version folder made into one schema: the published FIX.4.4, with a
// few changes made to a copy of it, written as expected and compiled by zkc; each
// fault of the files a located error with nothing written.

#include "import_fixture.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <regex>

namespace {

using namespace importtest;

/// The file changed in place; the text after the change.
std::string change_file(const fs::path &file, const std::string &from, const std::string &to)
{
   // Overwrites the file, so it is meant for the scratch copy, not for the published Repository.
   // The changed text is returned because expected line numbers have to be looked up in it, not in
   // the text before the change.
   const std::string text = replaced(read_file(file), from, to);
   write_file(file, text);
   return text;
}

// the start of a field's definition, where its notes are located
const char trade_date[] = "\t<Field added=\"FIX.2.7\">\n\t\t<Tag>75</Tag>";
const char trading_status[] = "\t<Field added=\"FIX.4.2\">\n\t\t<Tag>326</Tag>";

// Two changes to Fields.xml give two notes, and three tags with values but no field give three
// more, hence the 5 changes at the end.
TEST(Repository, the_version_folder_or_its_base_gives_the_expected_schema)
{
   SKIP_WITHOUT(repository / "FIX.4.4" / "Base");
   const fs::path dir = fresh_scratch_dir();
   const fs::path base = copy_repository_44(dir);
   // a type of the Repository's own older names, and a field named like a message
   change_file(base / "Fields.xml", "<Name>TradeDate</Name>\n\t\t<Type>LocalMktDate</Type>",
               "<Name>TradeDate</Name>\n\t\t<Type>date</Type>");
   // Taken from the second change, so it holds both, and the two line numbers below are those of
   // the file as imported.
   const std::string fields =
      change_file(base / "Fields.xml", "<Name>SecurityTradingStatus</Name>", "<Name>SecurityStatus</Name>");
   const std::string notes = "Fields.xml:" + std::to_string(line_of(fields, trade_date)) +
                             ": note: type date of TradeDate read as LOCALMKTDATE\n"
                             "Fields.xml:" +
                             std::to_string(line_of(fields, trading_status)) +
                             ": note: field SecurityStatus renamed SecurityStatusField: a message has its name\n";
   // the values of the tags that Fields.xml does not define
   const std::regex left_out("(Enums\\.xml:[0-9]+: note: values of tag (47|219|465) left out: Fields\\.xml does not "
                             "define it\n){3}5 changes\n");
   std::string first;
   // The version folder, and its Base folder with and without a final slash: three names for the
   // same files.
   for (const char *input : {"FIX.4.4", "FIX.4.4/Base/", "FIX.4.4/Base"})
   {
      // Each run writes over the output of the one before. The schemas are compared with their
      // source records in place, so those may not depend on how the folder was named either.
      const Outcome run = import_in(dir, std::string("-o FIX44z.xml ") + input);
      EXPECT_EQ(run.status, 0) << input;
      EXPECT_EQ(run.err.substr(0, notes.size()), notes) << input;
      // The min keeps substr from throwing when the output is shorter than the notes, so a bad run
      // fails with a message instead. The whole rest has to match: three lines, in whatever order
      // of tags, then the count.
      EXPECT_TRUE(std::regex_match(run.err.substr(std::min(notes.size(), run.err.size())), left_out)) << run.err;
      const std::string schema = read_file(dir / "FIX44z.xml");
      if (first.empty())
         first = schema;
      EXPECT_EQ(schema, first) << input;
   }
   // The last text shows that values follow a renamed field: OPENING_DELAY stands under
   // SecurityStatusField, not under the name the field had in the file.
   for (const char *line : {"<!-- FIX.4.4, from the FIX Repository -->\n<fix type='FIX' major='4' minor='4' "
                            "servicepack='0'>\n <header>\n",
                            "  <message name='Heartbeat' msgtype='0' msgcat='admin'>\n"
                            "   <field name='TestReqID' required='N' />\n  </message>\n",
                            "  <field number='75' name='TradeDate' type='LOCALMKTDATE' />\n",
                            "  <field number='326' name='SecurityStatusField' type='INT'>\n"
                            "   <value enum='1' description='OPENING_DELAY' />\n"})
      EXPECT_NE(without_source_records(first).find(line), std::string::npos) << line;
   const Outcome zkc = zkc_in(dir, "FIX44z.xml");
   EXPECT_EQ(zkc.status, 0) << zkc.err;
   EXPECT_FALSE(has_error(zkc)) << zkc.err;
}

// One fault made in a copy of the published folder, and the first line the importer has to print
// for it.
struct RepositoryFault
{
   const char *name;
   const char *file;
   std::string from, to; // to the file's text; from empty: the file is removed
   // Left empty when the error has no line, as for a missing file or two versions; the error then
   // holds no "@".
   std::string at;       // where the error is located: the line of its first occurrence in the changed file
   // Needs an "@" whenever a location is given: the test replaces it without asking whether it is
   // there, and the replacement would throw.
   std::string error;    // "@" stands for that line
};

// a failing case prints its name, not its bytes
void PrintTo(const RepositoryFault &c, std::ostream *os) { *os << c.name; }

// where a row is added to MsgContents.xml: after the root's start tag
const std::string contents_start = "xsi:noNamespaceSchemaLocation=\"../../schema/MsgContents.xsd\">";

// Searches take in neighbouring elements where a value alone would not single out the record: tag
// 112 is changed only with ComponentID 1 before it, which is Heartbeat. Added rows go to the top
// of the file, yet are placed by their Position: 14.5 puts field 448 behind the component Parties
// of ExecutionReport, and its Indent of 1 then makes it a member of something that is no group.
const RepositoryFault repository_faults[] = {
   {"missing_file", "Messages.xml", "", "", "", "Messages.xml: error: missing from the Repository folder FIX.4.4/Base"},
   {"unknown_tag", "MsgContents.xml", "<ComponentID>1</ComponentID>\n\t\t<TagText>112</TagText>",
    "<ComponentID>1</ComponentID>\n\t\t<TagText>9999</TagText>",
    "<MsgContent added=\"FIX.4.0\">\n\t\t<ComponentID>1</ComponentID>\n\t\t<TagText>9999",
    "MsgContents.xml:@: error: unknown field tag 9999 in Heartbeat"},
   {"unknown_component", "MsgContents.xml", "<ComponentID>9</ComponentID>\n\t\t<TagText>Parties</TagText>",
    "<ComponentID>9</ComponentID>\n\t\t<TagText>Partys</TagText>",
    "<MsgContent added=\"FIX.4.3\">\n\t\t<ComponentID>9</ComponentID>\n\t\t<TagText>Partys",
    "MsgContents.xml:@: error: unknown component Partys in ExecutionReport"},
   {"unknown_owner", "MsgContents.xml", contents_start,
    contents_start + "\n<MsgContent><ComponentID>999</ComponentID><TagText>112</TagText><Indent>0</Indent>"
                     "<Position>1</Position><Reqd>0</Reqd></MsgContent>",
    "<MsgContent><ComponentID>999",
    "MsgContents.xml:@: error: MsgContent of ComponentID 999, which is no message or component"},
   {"unknown_type", "Fields.xml", "<Name>PossDupFlag</Name>\n\t\t<Type>Boolean</Type>",
    "<Name>PossDupFlag</Name>\n\t\t<Type>Flag</Type>", "\t<Field added=\"FIX.2.7\">\n\t\t<Tag>43</Tag>",
    "Fields.xml:@: error: unknown type Flag of PossDupFlag"},
   {"malformed_xml", "Enums.xml", "<Tag>4</Tag>\n    <Value>B</Value>", "<Tag>4</Tag>\n    <Value>B</Valeu>",
    "<Value>B</Valeu>", "Enums.xml:@: error: mismatched tag"},
   // one error, not one for every record that the other version's files do not match
   {"two_versions", "Enums.xml", "edition=\"2010\" version=\"FIX.4.4\"", "edition=\"2010\" version=\"FIX.5.0SP2\"", "",
    "Enums.xml: error: version 'FIX.5.0SP2', but Fields.xml has 'FIX.4.4': the files are of two Repository versions"},
   {"indent_below_a_component", "MsgContents.xml", contents_start,
    contents_start + "\n<MsgContent><ComponentID>9</ComponentID><TagText>448</TagText><Indent>1</Indent>"
                     "<Position>14.5</Position><Reqd>0</Reqd></MsgContent>",
    "<MsgContent><ComponentID>9</ComponentID><TagText>448",
    "MsgContents.xml:@: error: 448 in ExecutionReport is indented below component Parties"},
};

// Empty on purpose: it only carries the parameter type.
class BadRepository : public ::testing::TestWithParam<RepositoryFault>
{
};

// Every case starts from its own copy of the folder, so faults do not add up.
TEST_P(BadRepository, is_a_located_error_and_nothing_is_written)
{
   SKIP_WITHOUT(repository / "FIX.4.4" / "Base");
   const RepositoryFault &c = GetParam();
   const fs::path dir = fresh_scratch_dir();
   const fs::path base = copy_repository_44(dir);
   std::string error = c.error;
   if (c.from.empty())
      fs::remove(base / c.file);
   else
   {
      // Located in the changed text, as the fault itself may add lines: a row put in
      // MsgContents.xml moves all that follows.
      const std::string text = change_file(base / c.file, c.from, c.to);
      if (!c.at.empty())
         error.replace(error.find('@'), 1, std::to_string(line_of(text, c.at)));
   }
   const Outcome run = import_in(dir, "-o out.xml FIX.4.4");
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.out, "");
   // Only the first line is compared in full; the next check asks for the count of one error
   // without fixing what else is printed.
   EXPECT_EQ(run.err.substr(0, run.err.find('\n')), error) << run.err;
   EXPECT_NE(run.err.find("\n1 error\n"), std::string::npos) << run.err;
   EXPECT_FALSE(fs::exists(dir / "out.xml"));
   EXPECT_EQ(names_in(dir), std::vector<std::string>{"FIX.4.4"});
}

INSTANTIATE_TEST_SUITE_P(Repository, BadRepository, ::testing::ValuesIn(repository_faults),
                         [](const auto &info) { return std::string(info.param.name); });

// All the faults are in place before a single run, which has to report every one of them instead
// of stopping at the first.
TEST(Repository, a_file_that_cannot_be_read_is_reported_as_what_it_is)
{
   SKIP_WITHOUT(repository / "FIX.4.4" / "Base");
   const fs::path dir = fresh_scratch_dir();
   const fs::path base = copy_repository_44(dir);
   // Root would read the file without permissions and get no error, so that case is left out and 4
   // errors are expected instead of 5.
   const bool root = ::geteuid() == 0; // reads a file whatever its permissions
   // in the order the files are read
   const struct
   {
      const char *file;
      // Turns the good file into the faulty one. Enums.xml becomes a link to itself, which gives
      // the error on too many levels, and Messages.xml a link to nothing. MsgContents.xml becomes
      // a FIFO, which has to be recognised before it is opened in the usual way: opening it to
      // read would wait for a writer and hang the test.
      void (*make)(const fs::path &);
      const char *error;
   } cases[] = {
      {"Fields.xml", [](const fs::path &p) { fs::remove(p), fs::create_directory(p); },
       "Fields.xml: error: 'FIX.4.4/Base/Fields.xml' is a directory, not a file"},
      {"Enums.xml", [](const fs::path &p) { fs::remove(p), fs::create_symlink(p.filename(), p); },
       "Enums.xml: error: cannot read 'FIX.4.4/Base/Enums.xml' (Too many levels of symbolic links)"},
      {"Components.xml", [](const fs::path &p) { fs::permissions(p, fs::perms::none); },
       "Components.xml: error: cannot read 'FIX.4.4/Base/Components.xml' (Permission denied)"},
      {"Messages.xml", [](const fs::path &p) { fs::remove(p), fs::create_symlink("nothing.xml", p); },
       "Messages.xml: error: cannot read 'FIX.4.4/Base/Messages.xml' (No such file or directory)"},
      {"MsgContents.xml", [](const fs::path &p) { fs::remove(p), ::mkfifo(p.c_str(), 0600); },
       "MsgContents.xml: error: 'FIX.4.4/Base/MsgContents.xml' is not a regular file"},
   };
   std::string errors;
   int count = 0;
   // Expected text and count grow only for the cases really made, so both stay right when one is
   // skipped.
   for (const auto &c : cases)
      if (!root || std::string(c.file) != "Components.xml")
      {
         c.make(base / c.file);
         errors += std::string(c.error) + "\n";
         ++count;
      }
   const Outcome run = import_in(dir, "-o out.xml FIX.4.4");
   EXPECT_EQ(run.status, 1);
   // Compared whole, so the order of the table has to remain the order of reading.
   EXPECT_EQ(run.err, errors + std::to_string(count) + " errors\n");
   EXPECT_EQ(names_in(dir), std::vector<std::string>{"FIX.4.4"});
}

// Works without the published files, so nothing is skipped here. The error names the folder as it
// was given and has no line, there being no file to point into.
TEST(Repository, a_folder_without_fields_is_an_error)
{
   const fs::path dir = fresh_scratch_dir();
   fs::create_directories(dir / "empty");
   const Outcome run = import_in(dir, "empty");
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.err, "empty: error: no Fields.xml in this folder nor in its Base folder\n1 error\n");
}

} // namespace
