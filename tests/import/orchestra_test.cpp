// A FIX Orchestra file made into one schema: each mapping rule on a small
// fixture, the namespace told by its declaration, scenarios, the base version,
// the session layer merged in, and each fault a located error with nothing written.

#include "import_fixture.hpp"

namespace {

using namespace importtest;

// Runs the importer on one small Orchestra file and on altered copies of it, and compares its
// output, messages and exit status with exact texts. Each test reads the fixture, changes it by
// text replacement if need be, writes it to a fresh scratch folder and starts the importer there.
// Locations are mostly looked up in the altered text, so they follow it when its lines shift; a
// few are written out as numbers. Two schemas are also handed to zkc, which has to compile them.
// The failing inputs sit in a table that drives one parameterised test.
const char *const fixture = "orchestra_mini.xml";

// What the fixture becomes: the header and trailer from the components of those
// names (ids 3001 and 3002 here), a group as a component holding a group named
// after its count field, presences read as the notes say.
const char *const expected_schema = R"(<!-- FIX.4.2, from FIX Orchestra -->
<fix type='FIX' major='4' minor='2' servicepack='0'>
 <header>
  <field name='BeginString' required='Y' />
  <field name='BodyLength' required='Y' />
  <field name='MsgType' required='Y' />
  <field name='PossDupFlag' required='N' />
  <field name='SendingTime' required='Y' />
 </header>
 <messages>
  <message name='Heartbeat' msgtype='0' msgcat='admin'>
  </message>
  <message name='News' msgtype='B' msgcat='app'>
   <field name='OrigTime' required='N' />
   <field name='Headline' required='Y' />
   <component name='LinesOfTextGrp' required='Y' />
   <field name='RawDataLength' required='N' />
   <field name='RawData' required='N' />
  </message>
  <message name='NewOrderSingle' msgtype='D' msgcat='app'>
   <field name='Side' required='Y' />
   <component name='Leg' required='N' />
  </message>
 </messages>
 <trailer>
  <field name='CheckSum' required='Y' />
 </trailer>
 <components>
  <component name='LinesOfTextGrp'>
   <group name='LinesOfText' required='Y'>
    <field name='Text' required='Y' />
   </group>
  </component>
  <component name='Leg'>
   <field name='LegSide' required='Y' />
   <field name='MaturityTime' required='N' />
  </component>
 </components>
 <fields>
  <field number='8' name='BeginString' type='STRING' />
  <field number='9' name='BodyLength' type='LENGTH' />
  <field number='10' name='CheckSum' type='STRING' />
  <field number='33' name='LinesOfText' type='NUMINGROUP' />
  <field number='35' name='MsgType' type='STRING'>
   <value enum='0' description='HEARTBEAT' />
   <value enum='B' description='NEWS' />
   <value enum='D' description='NEW_ORDER_SINGLE' />
  </field>
  <field number='42' name='OrigTime' type='UTCTIMESTAMP' />
  <field number='43' name='PossDupFlag' type='CHAR'>
   <value enum='Y' description='YES' />
   <value enum='N' description='NO' />
  </field>
  <field number='52' name='SendingTime' type='UTCTIMESTAMP' />
  <field number='54' name='Side' type='CHAR'>
   <value enum='1' description='BUY' />
   <value enum='6' description='SELL_SHORT_EXEMPT' />
  </field>
  <field number='58' name='Text' type='STRING' />
  <field number='95' name='RawDataLength' type='LENGTH' />
  <field number='96' name='RawData' type='DATA' />
  <field number='148' name='Headline' type='STRING' />
  <field number='624' name='LegSide' type='CHAR'>
   <value enum='1' description='BUY' />
   <value enum='6' description='SELL_SHORT_EXEMPT' />
  </field>
  <field number='1079' name='MaturityTime' type='STRING' />
 </fields>
</fix>
)";

/// The notes of the fixture, each "@" standing for the line of the text after it.
const std::vector<std::pair<std::string, std::string>> expected_notes = {
   {"<fixr:repository", "1 message of a scenario other than base left out: one message per msgType"},
   {"name=\"MaturityTime\"", "type LocalMktTime of MaturityTime read as STRING"},
   {"name=\"RawDataLength\"", "type INT of RawDataLength read as LENGTH: the length of RawData"},
   {"presence=\"constant\"", "field Side in message NewOrderSingle is the constant '1': read as required"},
   {"presence=\"forbidden\"", "field Text in message NewOrderSingle is forbidden: left out"},
   {"<fixr:componentRef id=\"3003\">",
    "component Leg in message NewOrderSingle is under a rule (Side == ^Buy): read as optional"},
};

// Read anew on each call, so what one test does to its copy never reaches another.
std::string fixture_text() { return read_file(source_path(fixture)); }

// Builds the whole text a successful run prints to standard error, not a part to search for. Input
// has to be the very text that was imported, since the line numbers are looked up in it, and file
// the name given on the command line.
std::string notes_of(const std::string &input, const std::string &file)
{
   std::string notes;
   // Joined in the order of the table, so the table has to keep the order in which the importer
   // prints its notes, and one note more or less fails the comparison.
   for (const auto &note : expected_notes)
      notes += file + ':' + std::to_string(line_of(input, note.first)) + ": note: " + note.second + '\n';
   // The count comes from the table: its six entries give "6 changes". The plural is fixed, so a
   // table of one entry would give "1 changes".
   return notes + std::to_string(expected_notes.size()) + " changes\n";
}

// Compares the three results in full: status, notes and schema. With -o the schema goes to the
// file, which leaves standard error to the notes.
TEST(Orchestra, each_mapping_rule_gives_the_expected_schema_and_zkc_compiles_it)
{
   const fs::path dir = fresh_scratch_dir();
   const std::string input = fixture_text();
   write_file(dir / "mini.xml", input);
   const Outcome run = import_in(dir, "-o mini_z.xml mini.xml");
   EXPECT_EQ(run.status, 0);
   EXPECT_EQ(run.err, notes_of(input, "mini.xml"));
   EXPECT_EQ(without_source_records(read_file(dir / "mini_z.xml")), expected_schema);
   // zkc gets the file as it was written, source records included, although the comparison above
   // leaves them out; so zkc has to accept them too.
   const Outcome zkc = zkc_in(dir, "mini_z.xml");
   EXPECT_EQ(zkc.status, 0) << zkc.err;
   EXPECT_FALSE(has_error(zkc)) << zkc.err;
}

/// The fixture with its prefix fixr replaced (an empty one: the default namespace) and its namespace's year.
std::string with_namespace(const std::string &prefix, const std::string &year)
{
   // Three replacements, in an order that matters. For "orch" and "2023", fixr:field becomes
   // orch:field, xmlns:fixr= becomes xmlns:orch=, and last the year 2020 in the address becomes
   // 2023.
   std::string text = fixture_text();
   const std::string qualified = prefix.empty() ? std::string() : prefix + ':';
   // Steps past the new text, because for the prefix "fixr" the replacement is again "fixr:" and
   // would be found for ever. An empty prefix gives a step of 0, which still ends: the five
   // characters found are gone.
   for (std::size_t at = 0; (at = text.find("fixr:", at)) != std::string::npos; at += qualified.size())
      text.replace(at, 5, qualified);
   const std::string declaration = prefix.empty() ? "xmlns=" : "xmlns:" + prefix + '=';
   // The loop looked for "fixr:" with its colon, so the declaration, where an equals sign follows
   // the prefix, is still in its first form here. Its year has to be 2020 at this point too, which
   // is why the year is changed afterwards.
   text = replaced(text, "xmlns:fixr=\"http://fixprotocol.io/2020/", declaration + "\"http://fixprotocol.io/2020/");
   return replaced(text, "/2020/orchestra", "/" + year + "/orchestra");
}

// The same schema has to come out of every variant, so neither prefix nor year may leave a trace
// in it.
TEST(Orchestra, the_namespace_is_told_by_its_declaration_whatever_the_prefix)
{
   const fs::path dir = fresh_scratch_dir();
   // The first case changes the year alone and the last the prefix alone; the two between change
   // both, one of them to the default namespace, where elements carry no prefix.
   const struct
   {
      const char *prefix, *year;
   } cases[] = {{"fixr", "2022"}, {"orch", "2023"}, {"", "2024"}, {"x", "2020"}};
   for (const auto &c : cases)
   {
      write_file(dir / "mini.xml", with_namespace(c.prefix, c.year));
      // Without -o the schema comes on standard output, so it is taken from run.out.
      const Outcome run = import_in(dir, "-q mini.xml");
      EXPECT_EQ(run.status, 0) << c.prefix << ' ' << run.err;
      EXPECT_EQ(without_source_records(run.out), expected_schema) << c.prefix;
   }
   // elements of another namespace, whatever their prefix, are no part of the repository
   std::string shadowed = fixture_text();
   // The inner element binds fixr to another namespace for itself and its content. Matched by
   // prefix, field 7 with its type Y would count as a definition of the repository; matched by
   // namespace, the schema stays as expected.
   shadowed =
      replaced(shadowed, "<fixr:metadata>",
               "<fixr:fields xmlns:fixr=\"urn:other\"><fixr:field id=\"7\" name=\"X\" type=\"Y\"/></fixr:fields>"
               "<fixr:metadata>");
   write_file(dir / "mini.xml", shadowed);
   const Outcome run = import_in(dir, "-q mini.xml");
   EXPECT_EQ(run.status, 0) << run.err;
   EXPECT_EQ(without_source_records(run.out), expected_schema);
}

// NewOrderSingle exists in the scenarios base and Simple, News in base alone, so one run shows
// both the choice and the fallback.
TEST(Orchestra, a_scenario_picks_each_message_of_it_and_the_base_one_of_the_others)
{
   const fs::path dir = fresh_scratch_dir();
   write_file(dir / "mini.xml", fixture_text());
   Outcome run = import_in(dir, "--scenario Simple mini.xml");
   run.out = without_source_records(run.out);
   EXPECT_EQ(run.status, 0) << run.err;
   // The text searched for runs to the closing tag, so it matches only when Side is the sole
   // member. The base version would have the component Leg after Side.
   EXPECT_NE(run.out.find("  <message name='NewOrderSingle' msgtype='D' msgcat='app'>\n"
                          "   <field name='Side' required='Y' />\n  </message>\n"),
             std::string::npos)
      << run.out;
   EXPECT_NE(run.out.find("<message name='News' msgtype='B'"), std::string::npos);
   // The reverse of the default run, whose note counts the Simple message as left out: here it is
   // the base NewOrderSingle.
   EXPECT_NE(run.err.find("1 message of a scenario other than Simple left out"), std::string::npos) << run.err;

   // A scenario that no message has is an error, not a silent fallback to base for them all. The 2
   // is the line of the repository element, written out, so that element has to stay on the
   // fixture's second line.
   const Outcome unknown = import_in(dir, "-o out.xml --scenario Complex mini.xml");
   EXPECT_EQ(unknown.status, 1);
   EXPECT_EQ(unknown.err, "mini.xml:2: error: no message of scenario Complex (--scenario)\n1 error\n");
   EXPECT_FALSE(fs::exists(dir / "out.xml"));
}

// The same file is imported twice: refused without the option, accepted with it.
TEST(Orchestra, a_version_that_names_no_fix_version_needs_the_base_version)
{
   const fs::path dir = fresh_scratch_dir();
   write_file(dir / "profile.xml", replaced(fixture_text(), "version=\"FIX.4.2\"", "version=\"1.0\""));
   const Outcome refused = import_in(dir, "-o out.xml profile.xml");
   EXPECT_EQ(refused.status, 1);
   EXPECT_EQ(refused.err, "profile.xml:2: error: version '1.0' names no FIX version: give the one it stands on with "
                          "--base-version (FIX.4.4, FIX.5.0SP2, FIX.Latest)\n1 error\n");
   EXPECT_FALSE(fs::exists(dir / "out.xml"));

   const Outcome based = import_in(dir, "--base-version FIX.4.4 profile.xml");
   EXPECT_EQ(based.status, 0) << based.err;
   const std::string root =
      "<!-- FIX.4.4, from FIX Orchestra -->\n<fix type='FIX' major='4' minor='4' servicepack='0'>\n";
   // Compares only the start of the output, and with the source records still in it, so none of
   // them may come before the root element. The 4 and 4 come from the option, as the file itself
   // says 1.0.
   EXPECT_EQ(based.out.compare(0, root.size(), root), 0) << based.out;
   EXPECT_NE(based.err.find("profile.xml:2: note: version '1.0' read as FIX.4.4 (--base-version)\n"), std::string::npos)
      << based.err;
}

// An application file of FIX 5.0 SP2: the fixture without its session layer,
// its messages naming the header and trailer of the session file (ids 1024, 1025).
std::string application_file()
{
   // Made in steps that each rely on the text the step before left.
   std::string text = fixture_text();
   text = replaced(text, "version=\"FIX.4.2\"", "version=\"FIX.5.0SP2_EP247\"");
   // The cut runs from the header component up to Leg and takes everything between, so the session
   // components have to stand together before Leg in the fixture. The leading tabs are part of the
   // search, so whole lines go.
   const auto header = text.find("\t\t<fixr:component name=\"StandardHeader\"");
   const auto leg = text.find("\t\t<fixr:component name=\"Leg\"");
   text.erase(header, leg - header);
   // Looked up only after the first cut, which moved all the text behind it: positions taken
   // earlier could point to the wrong place.
   const auto heartbeat = text.find("\t\t<fixr:message name=\"Heartbeat\"");
   const auto news = text.find("\t\t<fixr:message name=\"News\"");
   text.erase(heartbeat, news - heartbeat);
   for (const char *id : {"3001", "3002"})
      for (std::size_t at = 0; (at = text.find(std::string("componentRef id=\"") + id, at)) != std::string::npos; ++at)
         text.replace(at + 17, 4, id == std::string("3001") ? "1024" : "1025");
   return text;
}

// Needs the published session file and is skipped without it. The application file is first
// imported alone, to be refused, then together with the session file.
TEST(Orchestra, an_application_file_and_the_session_file_make_one_fixt_schema)
{
   SKIP_WITHOUT(orchestra / "FIXTSession.xml");
   const fs::path dir = fresh_scratch_dir();
   write_file(dir / "app.xml", application_file());
   const Outcome alone = import_in(dir, "-o out.xml app.xml");
   EXPECT_EQ(alone.status, 1);
   EXPECT_EQ(alone.err, "app.xml:2: error: FIX.5.0SP2_EP247 stands on the FIXT 1.1 session layer, which this file does "
                        "not hold: give it with --session (FIXTSession.xml)\n1 error\n");

   const Outcome run =
      import_in(dir, "-o app_z.xml --session '" + (orchestra / "FIXTSession.xml").string() + "' app.xml");
   // Asserted rather than expected, since what follows reads the file a failed run would not have
   // written.
   ASSERT_EQ(run.status, 0) << run.err;
   // Position 0, not merely found: the note on the version has to come before all others.
   EXPECT_EQ(run.err.find("app.xml:2: note: version FIX.5.0SP2_EP247 (FIX 5.0 SP2, extension pack 247) read as FIXT "
                          "1.1, with its session layer\n"),
             0u)
      << run.err;
   // a part both files define differently is noted at the application file's, naming the session file's
   EXPECT_NE(run.err.find("note: codeSet MsgTypeCodeSet differs from the one of FIXTSession.xml:744: the session "
                          "file's kept, with the 2 codes only app.xml has\n"),
             std::string::npos)
      << run.err;
   const std::string schema = without_source_records(read_file(dir / "app_z.xml"));
   // Lines that prove the merge. Logon, its code A and ApplVerID are not in the fixture, so they
   // come from the session file; News and code D come from the application file. The MsgType
   // values hold codes of both, as the 2 codes added to the session file's set are B and D.
   for (const char *line :
        {"<fix type='FIXT' major='1' minor='1' servicepack='0'>\n",
         "  <message name='Logon' msgtype='A' msgcat='admin'>\n", "  <message name='News' msgtype='B' msgcat='app'>\n",
         "   <value enum='A' description='LOGON' />\n", "   <value enum='D' description='NEW_ORDER_SINGLE' />\n",
         "  <field name='ApplVerID' required='N' />\n"})
      EXPECT_NE(schema.find(line), std::string::npos) << line;
   const Outcome zkc = zkc_in(dir, "app_z.xml");
   EXPECT_EQ(zkc.status, 0) << zkc.err;
   EXPECT_FALSE(has_error(zkc)) << zkc.err;
}

// One way to spoil the fixture, and the single error that has to follow.
struct OrchestraFault
{
   // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
   // and underscores, as GoogleTest demands.
   const char *name;
   std::string from, to; // makes the bad input from the fixture
   std::string at;       // a text on the line the error names, in the bad input
   // The message alone; the test puts the file and line before it and the count after it.
   std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const OrchestraFault &c, std::ostream *os) { *os << c.name; }

// Each row may cause one error only, as the test expects "1 error". Some searches span a line
// break and tabs to reach the right place, so the fixture's indentation counts. The location is
// not always the changed text: an unknown count field is reported at its group, a missing header
// at the repository. In renamed_field_name_taken, News clashes with the message, and the fallback
// name NewsField is held by field 149. The 57 in group_named_like_a_component is the group's line,
// written out, and changes if lines are added above it.
const OrchestraFault orchestra_faults[] = {
   {"unknown_field_in_group", "<fixr:fieldRef id=\"58\" presence=\"required\"/>\n\t\t</fixr:group>",
    "<fixr:fieldRef id=\"99999\"/>\n\t\t</fixr:group>", "id=\"99999\"",
    "unknown field id 99999 in group LinesOfTextGrp"},
   {"unknown_component", "<fixr:componentRef id=\"3003\">", "<fixr:componentRef id=\"3333\">", "id=\"3333\"",
    "unknown component id 3333 in message NewOrderSingle"},
   {"unknown_group_of_a_scenario", "<fixr:groupRef id=\"3004\" presence=\"required\"/>",
    "<fixr:groupRef id=\"3004\" scenario=\"Simple\"/>", "scenario=\"Simple\"/>",
    "unknown group id 3004 of scenario Simple in message News"},
   {"unknown_presence", "<fixr:fieldRef id=\"148\" presence=\"required\"/>",
    "<fixr:fieldRef id=\"148\" presence=\"sometimes\"/>", "sometimes",
    "unknown presence 'sometimes' of field Headline in message News"},
   {"unknown_type", "name=\"OrigTime\" type=\"UTCTimestamp\"", "name=\"OrigTime\" type=\"Instant\"", "Instant",
    "unknown type Instant of OrigTime"},
   {"unknown_count_field", "<fixr:numInGroup id=\"33\"/>", "<fixr:numInGroup id=\"34\"/>", "name=\"LinesOfTextGrp\"",
    "unknown field id 34 in group LinesOfTextGrp"},
   {"field_defined_twice", "<fixr:field id=\"1079\"",
    "<fixr:field id=\"148\" name=\"Other\" type=\"int\"/><fixr:field id=\"1079\"", "name=\"Other\"",
    "field id 148 defined twice"},
   {"field_without_id", "<fixr:field id=\"58\" name=\"Text\"", "<fixr:field name=\"Text\"", "<fixr:field name=\"Text\"",
    "field without an id number, a name or a type"},
   {"no_header", "name=\"StandardHeader\"", "name=\"BaseHeader\"", "<fixr:repository",
    "no component StandardHeader or StandardTrailer: give a file that holds them with --session"},
   {"renamed_field_name_taken", "name=\"Headline\" type=\"String\"/>",
    "name=\"News\" type=\"String\"/><fixr:field id=\"149\" name=\"NewsField\" type=\"String\"/>",
    "name=\"News\" type=\"String\"", "field News has the name of a message, and NewsField is taken"},
   {"group_named_like_a_component", "<fixr:group name=\"LinesOfTextGrp\"", "<fixr:group name=\"Leg\"",
    "<fixr:component name=\"Leg\"", "component Leg has the name of the component or group of bad.xml:57"},
   {"malformed_xml", "</fixr:structure>\n\t\t</fixr:message>\n\t\t<fixr:message name=\"News\"",
    "</fixr:structure>\n\t\t</fixr:mesage>\n\t\t<fixr:message name=\"News\"", "</fixr:mesage>", "mismatched tag"},
};

// Adds nothing of its own; it only ties the test to the type of its parameter.
class BadOrchestra : public ::testing::TestWithParam<OrchestraFault>
{
};

// Standard error is compared whole, so a follow-up error caused by the first one fails the case as
// well.
TEST_P(BadOrchestra, is_a_located_error_and_nothing_is_written)
{
   const OrchestraFault &c = GetParam();
   const fs::path dir = fresh_scratch_dir();
   const std::string input = replaced(fixture_text(), c.from, c.to);
   write_file(dir / "bad.xml", input);
   const Outcome run = import_in(dir, "-o out.xml bad.xml");
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.out, "");
   EXPECT_EQ(run.err, "bad.xml:" + std::to_string(line_of(input, c.at)) + ": error: " + c.error + "\n1 error\n");
   // The input has to be the only name left: neither the output nor a temporary file beside it may
   // remain.
   EXPECT_EQ(names_in(dir), std::vector<std::string>{"bad.xml"});
}

// Names each case after its row, so that one fault can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Orchestra, BadOrchestra, ::testing::ValuesIn(orchestra_faults),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
