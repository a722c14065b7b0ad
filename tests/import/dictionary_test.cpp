// A dictionary in zkc's format: what zkc would refuse is changed in place and
// noted, every other byte passes through, and the result compiles with zkc.

#include "import_fixture.hpp"

namespace {

using namespace importtest;

// Derives dictionaries from mini.xml by text replacement, runs zkc-import on them and compares the
// result byte for byte with the text expected. A Change serves twice: it turns the input into the
// expected output, and its place in the input gives the line of the expected note. The tables
// drive two parameterised tests, one for inputs that are changed and one for inputs that are
// refused; the single tests cover odd bytes, unchanged input and -q. As the helper replaced wants
// its text exactly once, an edit to mini.xml can break a case before the program is even run.
struct Change
{
   std::string from, to; // from: a unique text of the input, on the line the note names
   // Only the words after "note: "; the test puts the file name and line before them.
   std::string note;
};

struct NormalisationCase
{
   const char *name;
   // The steps run in order, each on the result of the one before, so a text to be replaced must
   // occur once at that point, not only in mini.xml.
   std::vector<std::pair<std::string, std::string>> setup; // makes the case's input from mini.xml
   // The order matters, since the expected notes are joined in it and the error stream is compared
   // whole. Each from must occur once in the text as the changes before it have left it.
   std::vector<Change> changes;                            // in document order
};

// In fix40_types the setup gives MsgType the type CHAR, and its first change expects STRING back
// with a note on that field's line; four changes make the last line "4 changes". In
// field_named_like_a_message the two references come before the field's definition, because the
// messages stand earlier in the file, and each gets its own note. Where a from spans several
// lines, as for PossDupFlag, the note is on the line where it begins. A new case needs a unique
// name made of letters, digits and underscores, as gtest puts it into the test's name.
const NormalisationCase normalisation_cases[] = {
   {"fix40_types",
    {{"minor='2'", "minor='0'"},
     {"name='MsgType' type='STRING'", "name='MsgType' type='CHAR'"},
     {"name='OrigTime' type='UTCTIMESTAMP'", "name='OrigTime' type='TIME'"},
     {"name='SendingTime' type='UTCTIMESTAMP'", "name='SendingTime' type='TIME'"},
     {"name='TradeDate' type='LOCALMKTDATE'", "name='TradeDate' type='DATE'"}},
    {{"type='CHAR'", "type='STRING'", "type CHAR of MsgType read as STRING"},
     {"'OrigTime' type='TIME'", "'OrigTime' type='UTCTIMESTAMP'", "type TIME of OrigTime read as UTCTIMESTAMP"},
     {"'SendingTime' type='TIME'", "'SendingTime' type='UTCTIMESTAMP'",
      "type TIME of SendingTime read as UTCTIMESTAMP"},
     {"type='DATE'", "type='LOCALMKTDATE'", "type DATE of TradeDate read as LOCALMKTDATE"}}},
   {"any_letter_case_and_blanks",
    {{"name='SendingTime' type='UTCTIMESTAMP'", "name='SendingTime' type=' time '"}},
    {{"type=' time '", "type='UTCTIMESTAMP'", "type time of SendingTime read as UTCTIMESTAMP"}}},
   {"fix50sp2_types",
    {{"<field number='148'",
      "<field number='1000' name='ProtectionTermXID' type='XID' />\n"
      "  <field number='1001' name='ProtectionTermXIDRef' type='XIDREF' />\n"
      "  <field number='1002' name='ValuationTime' type='LOCALMKTTIME' />\n  <field number='148'"}},
    {{"type='XID'", "type='STRING'", "type XID of ProtectionTermXID read as STRING"},
     {"type='XIDREF'", "type='STRING'", "type XIDREF of ProtectionTermXIDRef read as STRING"},
     {"type='LOCALMKTTIME'", "type='STRING'", "type LOCALMKTTIME of ValuationTime read as STRING"}}},
   {"field_named_like_a_message",
    {{"  <message name='News'",
      "  <message name='SecurityStatus' msgtype='f' msgcat='app'>\n"
      "   <field name='SecurityStatus' required='N' />\n  </message>\n  <message name='News'"},
     {"<value enum='B' description='NEWS' />", "<value enum='B' description='NEWS' />\n   <value enum='f' />"},
     {"    <field name='Text' required='Y' />",
      "    <field name='Text' required='Y' />\n    <group name='SecurityStatus' "
      "required='N'><field name='Text' required='N' /></group>"},
     {"  <field number='148'", "  <field number='965' name='SecurityStatus' type='INT' />\n  <field number='148'"}},
    {{"<field name='SecurityStatus' required='N' />", "<field name='SecurityStatusField' required='N' />",
      "reference to field SecurityStatus renamed SecurityStatusField"},
     {"<group name='SecurityStatus' ", "<group name='SecurityStatusField' ",
      "reference to field SecurityStatus renamed SecurityStatusField"},
     {"name='SecurityStatus' type='INT'", "name='SecurityStatusField' type='INT'",
      "field SecurityStatus renamed SecurityStatusField: a message has its name"}}},
   // dialects of dictionaries in this format that zkc does not read
   {"msgtype_without_values",
    {{"  <field number='35' name='MsgType' type='STRING'>\n   <value enum='0' description='HEARTBEAT' />\n"
      "   <value enum='B' description='NEWS' />\n  </field>",
      "  <field number='35' name='MsgType' type='STRING' />"}},
    // on the field's line, so that every line after it keeps its number
    {{"<field number='35' name='MsgType' type='STRING' />",
      "<field number='35' name='MsgType' type='STRING'> <value enum='0' description='HEARTBEAT' /> "
      "<value enum='B' description='NEWS' /> </field>",
      "MsgType without values: the 2 msgtypes of the messages section added"}}},
   {"type_words_joined",
    {{"name='OrigTime' type='UTCTIMESTAMP'", "name='OrigTime' type='UTC_TIMESTAMP'"},
     {"name='TradeDate' type='LOCALMKTDATE'", "name='TradeDate' type='Local-Mkt-Date'"}},
    {{"type='UTC_TIMESTAMP'", "type='UTCTIMESTAMP'", "type UTC_TIMESTAMP of OrigTime read as UTCTIMESTAMP"},
     {"type='Local-Mkt-Date'", "type='LOCALMKTDATE'", "type Local-Mkt-Date of TradeDate read as LOCALMKTDATE"}}},
   {"fix50_with_its_own_session_layer",
    {{"major='4' minor='2' servicepack='0'", "major='5' minor='0' servicepack='2'"}},
    {{"<fix type='FIX' major='5' minor='0' servicepack='2'>", "<fix type='FIXT' major='1' minor='1' servicepack='0'>",
      "root FIX 5.0 SP2 read as FIXT 1.1: the dictionary holds its own header, trailer and session messages"}}},
   {"yes_and_no_whatever_the_type",
    {{"  <field number='52'", "  <field number='43' name='PossDupFlag' type='CHAR'>\n"
                              "   <value enum='Y' description='POSSIBLE_DUPLICATE' />\n   <value enum='N' />\n"
                              "  </field>\n  <field number='52'"}},
    {{"<field number='43' name='PossDupFlag' type='CHAR'>\n   <value enum='Y' description='POSSIBLE_DUPLICATE' />\n"
      "   <value enum='N' />",
      "<field number='43' name='PossDupFlag' type='CHAR'>\n   <value enum='Y' description='YES' />\n"
      "   <value enum='N' description='NO' />",
      "values Y and N of PossDupFlag described YES and NO"}}},
};

// Empty, as it only gives TEST_P its parameter type; the cases come from the INSTANTIATE line
// below the test.
class Normalisation : public ::testing::TestWithParam<NormalisationCase>
{
};

TEST_P(Normalisation, changes_only_what_zkc_refuses_and_notes_each_change)
{
   const NormalisationCase &c = GetParam();
   const fs::path dir = fresh_scratch_dir();
   std::string input = read_file(source_path("mini.xml"));
   // After this loop input is what the program reads, and it must stay as it is: the lines of the
   // notes are counted in it.
   for (const auto &step : c.setup)
      input = replaced(input, step.first, step.second);
   write_file(dir / "FIX41.xml", input);

   // Both start from the input and are built side by side, so a change without its note, or a note
   // without its change, fails the test.
   std::string expected_output = input, expected_err;
   for (const Change &change : c.changes)
   {
      // The line is looked up in input, not in expected_output, since a note points into the file
      // the user has. A from that begins after 11 line ends gives "FIX41.xml:12: note: ".
      expected_err += "FIX41.xml:" + std::to_string(line_of(input, change.from)) + ": note: " + change.note + '\n';
      // Works on the result so far, so that all changes of a case add up in one text.
      expected_output = replaced(expected_output, change.from, change.to);
   }
   // The count line ends the error stream and has its own singular: any_letter_case_and_blanks
   // expects "1 change", fix50sp2_types "3 changes".
   expected_err += std::to_string(c.changes.size()) + (c.changes.size() == 1 ? " change\n" : " changes\n");

   const Outcome run = import_in(dir, "-o FIX41z.xml FIX41.xml");
   EXPECT_EQ(run.status, 0);
   EXPECT_EQ(run.err, expected_err);
   EXPECT_EQ(run.out, "");
   // The source record is added last, after the changes, because a change may rewrite the root
   // itself. In the FIX 5.0 SP2 case the expected root begins "<fix source='FIX41.xml'
   // type='FIXT'".
   EXPECT_EQ(read_file(dir / "FIX41z.xml"), with_source_record(expected_output, "FIX41.xml"));

   // The comparison above shows that the text is as expected; this run shows that the expectation
   // is itself a schema zkc accepts.
   const Outcome zkc = zkc_in(dir, "FIX41z.xml");
   EXPECT_EQ(zkc.status, 0) << zkc.err;
   // Looks for the word "error" in the error stream, so a message with it fails the test even when
   // zkc ends with status 0.
   EXPECT_FALSE(has_error(zkc)) << zkc.err;
}

INSTANTIATE_TEST_SUITE_P(Dictionary, Normalisation, ::testing::ValuesIn(normalisation_cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Dictionary, every_byte_outside_a_change_passes_through)
{
   const fs::path dir = fresh_scratch_dir();
   // ISO-8859-1 and UTF-8 bytes, CRLF line ends, double quotes, blanks around '=',
   // references, a comment, a processing instruction and CDATA-free odd values
   std::string input = read_file(source_path("mini.xml"));
   // Puts two lines before the root, both with CRLF ends. The byte E9 alone is an e with an acute
   // accent in ISO-8859-1, and C3 A9 is the same letter in UTF-8; together they do not fit one
   // encoding, so a program that recoded the text would change them.
   input =
      replaced(input, "<fix ", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!-- caf\xE9 \xC3\xA9 -->\r\n<fix ");
   // The one change of this test sits among double quotes, a tab, blanks around the equals signs
   // and character references, all of which must survive beside it. When editing these literals,
   // note that a hex escape takes in every hex digit that follows it.
   input =
      replaced(input, "<field number='52' name='SendingTime' type='UTCTIMESTAMP' />",
               "<field number = \"52\"\tname=\"SendingTime\" type = \"TIME\" description=\"&lt;d\xE9j\xE0&gt; 'x'\"/>");
   input = replaced(input, "description='NEWS'", "description='NEWS &amp; \xE2\x82\xAC'");
   // Made from input by one replacement, so that equality proves that no other byte was touched.
   const std::string expected = replaced(input, "type = \"TIME\"", "type = \"UTCTIMESTAMP\"");
   write_file(dir / "odd.xml", input);

   const Outcome run = import_in(dir, "odd.xml");
   EXPECT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(run.out, with_source_record(expected, "odd.xml"));
   // The line is counted after the two added lines. Only '\n' is counted, so a CRLF is one line
   // end.
   EXPECT_EQ(run.err, "odd.xml:" + std::to_string(line_of(input, "type = \"TIME\"")) +
                         ": note: type TIME of SendingTime read as UTCTIMESTAMP\n1 change\n");
}

TEST(Dictionary, a_dictionary_zkc_reads_passes_unchanged)
{
   const fs::path dir = fresh_scratch_dir();
   // Quoted for the shell, as the source folder's path may hold blanks. The quotes are not part of
   // the name, so the source record expected below has the path without them.
   const Outcome run = import_in(dir, "'" + source_path("mini.xml").string() + "'");
   EXPECT_EQ(run.status, 0);
   EXPECT_EQ(run.err, "0 changes\n");
   EXPECT_EQ(run.out, with_source_record(read_file(source_path("mini.xml")), source_path("mini.xml").string()));

   // a transport schema alone has no MsgType values: zkc takes them from the schema it is merged with
   std::string transport =
      replaced(read_file(source_path("mini.xml")), "type='FIX' major='4' minor='2'", "type='FIXT' major='1' minor='1'");
   // Takes out News, the application message, so that only session messages are left under the
   // FIXT root.
   transport = replaced(transport,
                        "  <message name='News' msgtype='B' msgcat='app'>\n   <field name='OrigTime' "
                        "required='N' />\n   <field name='Headline' required='Y' />\n   <component "
                        "name='Lines' required='Y' />\n  </message>\n",
                        "");
   // Leaves the MsgType field with its opening and closing tags but no values.
   transport =
      replaced(transport, "   <value enum='0' description='HEARTBEAT' />\n   <value enum='B' description='NEWS' />\n",
               "");
   write_file(dir / "FIXT11.xml", transport);
   const Outcome fixt = import_in(dir, "FIXT11.xml");
   EXPECT_EQ(fixt.status, 0);
   // No values are added here, unlike in the case msgtype_without_values, where the root is FIX
   // and the missing values are filled in.
   EXPECT_EQ(fixt.err, "0 changes\n");
   EXPECT_EQ(fixt.out, with_source_record(transport, "FIXT11.xml"));
}

TEST(Dictionary, quiet_prints_nothing_but_errors)
{
   const fs::path dir = fresh_scratch_dir();
   const std::string changed(
      replaced(read_file(source_path("mini.xml")), "name='MsgType' type='STRING'", "name='MsgType' type='CHAR'"));
   write_file(dir / "FIX40.xml", changed);
   const Outcome run = import_in(dir, "-q -o out.xml FIX40.xml");
   EXPECT_EQ(run.status, 0);
   EXPECT_EQ(run.err, "");
   // The type is still changed under -q; only the note and the count are silent.
   EXPECT_NE(read_file(dir / "out.xml").find("name='MsgType' type='STRING'"), std::string::npos);
   // MsgType keeps its CHAR, so this input has a change to note as well as an error. The error
   // stream below must hold the error alone.
   write_file(dir / "FIX40.xml", replaced(changed, "type='LOCALMKTDATE'", "type='DATETIME'"));
   const Outcome failed = import_in(dir, "-q -o out.xml FIX40.xml");
   EXPECT_EQ(failed.status, 1);
   // The line may be counted in changed, although the file now says DATETIME, because the
   // replacement adds no line end.
   EXPECT_EQ(failed.err, "FIX40.xml:" + std::to_string(line_of(changed, "type='LOCALMKTDATE'")) +
                            ": error: unknown type DATETIME of TradeDate\n1 error\n");
}

// One replacement that spoils mini.xml, with the place and the text of the error it must give.
struct ErrorCase
{
   const char *name;
   std::string from, to; // makes the bad input from mini.xml
   // Looked up after the replacement, so it has to be a text of the spoiled input; its first
   // occurrence counts.
   std::string at;       // a text on the line the error names
   std::string error;    // empty: the reader's own text, not checked
};

// In renamed_field_name_taken the field News has a message's name and would become NewsField, but
// field 149, put on the same line, already has that name. In malformed_xml the misspelt end tag is
// intended, and its line is the one the error must name.
const ErrorCase error_cases[] = {
   {"unknown_type", "name='TradeDate' type='LOCALMKTDATE'", "name='TradeDate' type='DATETIME'", "'DATETIME'",
    "unknown type DATETIME of TradeDate"},
   {"renamed_field_name_taken", "<field number='148' name='Headline' type='STRING' />",
    "<field number='148' name='News' type='STRING' /><field number='149' name='NewsField' type='STRING' />",
    "name='News' type", "field News has the name of a message, and NewsField is taken"},
   {"malformed_xml", "  </message>\n  <message name='News'", "  </mesage>\n  <message name='News'", "</mesage>", ""},
};

class BadDictionary : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(BadDictionary, is_a_located_error_and_nothing_is_written)
{
   const ErrorCase &c = GetParam();
   const fs::path dir = fresh_scratch_dir();
   const std::string input = replaced(read_file(source_path("mini.xml")), c.from, c.to);
   write_file(dir / "bad.xml", input);
   // An output from before, to show that a failed run neither empties nor replaces it.
   write_file(dir / "out.xml", "kept");

   const Outcome run = import_in(dir, "-o out.xml bad.xml");
   EXPECT_EQ(run.status, 1);
   const std::string located = "bad.xml:" + std::to_string(line_of(input, c.at)) + ": error: ";
   // With no text given, only the file, the line and "error: " are compared, and the rest of the
   // stream is left open.
   if (c.error.empty())
      EXPECT_EQ(run.err.compare(0, located.size(), located), 0) << run.err;
   else
      EXPECT_EQ(run.err, located + c.error + "\n1 error\n");
   EXPECT_EQ(read_file(dir / "out.xml"), "kept");
   // Also shows that no temporary is left beside the output.
   EXPECT_EQ(names_in(dir), (std::vector<std::string>{"bad.xml", "out.xml"}));
}

INSTANTIATE_TEST_SUITE_P(Dictionary, BadDictionary, ::testing::ValuesIn(error_cases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
