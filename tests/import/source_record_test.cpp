// zkc reports a schema that zkc-import made in the user's own file: at the input's line
// for a dictionary (its lines kept whatever --messages or the MsgType values change), at
// the line of the Repository file or of the Orchestra file each element comes from; by
// the base name, or with -L by the path given to zkc-import.

#include "import_fixture.hpp"

namespace {

using namespace importtest;

/// zkc's first line on the standard error, run on the schema without and with -L.
std::pair<std::string, std::string> first_errors(const fs::path &dir, const std::string &schema)
{
   const Outcome plain = zkc_in(dir, "-q " + schema), full = zkc_in(dir, "-q -L " + schema);
   EXPECT_EQ(plain.status, 1) << plain.err;
   EXPECT_EQ(full.status, 1) << full.err;
   return {plain.err.substr(0, plain.err.find('\n')), full.err.substr(0, full.err.find('\n'))};
}

TEST(SourceRecord, a_dictionary_is_reported_at_the_inputs_lines)
{
   const fs::path dir = fresh_scratch_dir();
   // an application message before the fault, which --messages drops
   std::string text = replaced(read_file(source_path("mini.xml")), "  <message name='News'",
                               "  <message name='Email' msgtype='C' msgcat='app'>\n"
                               "   <field name='Headline' required='Y' />\n  </message>\n  <message name='News'");
   text = replaced(text, "   <value enum='B' description='NEWS' />\n",
                   "   <value enum='B' description='NEWS' />\n   <value enum='C' description='EMAIL' />\n");
   const std::string fault("   <value enum='x' description='X' />\n");
   text = replaced(text, "  <field number='112' name='TestReqID' type='STRING' />\n",
                   "  <field number='112' name='TestReqID' type='INT'>\n" + fault + "  </field>\n");
   // the MsgType values that zkc-import adds, before the fault too
   const std::string without_values =
      replaced(text,
               "  <field number='35' name='MsgType' type='STRING'>\n   <value enum='0' description='HEARTBEAT' />\n"
               "   <value enum='B' description='NEWS' />\n   <value enum='C' description='EMAIL' />\n  </field>\n",
               "  <field number='35' name='MsgType' type='STRING' />\n");
   const struct
   {
      const char *name, *args;
      std::string text;
   } cases[] = {{"cut", "--messages News", text}, {"msgtype_values", "", without_values}};
   for (const auto &c : cases)
   {
      SCOPED_TRACE(c.name);
      write_file(dir / "mini.xml", c.text);
      const std::string error(":" + std::to_string(line_of(c.text, fault)) +
                              ": error: Failed to convert (stoi) value x in TestReqID");
      const fs::path given(dir / "mini.xml");
      const Outcome run = import_in(dir, std::string("-q -o miniz.xml ") + c.args + " '" + given.string() + "'");
      ASSERT_EQ(run.status, 0) << run.err;
      const auto [plain, full] = first_errors(dir, "miniz.xml");
      EXPECT_EQ(plain, "mini.xml" + error);
      EXPECT_EQ(full, given.string() + error);
   }
}

TEST(SourceRecord, a_repository_version_is_reported_at_the_line_of_each_file)
{
   SKIP_WITHOUT(repository / "FIX.4.4" / "Base");
   const fs::path dir = fresh_scratch_dir();
   const fs::path enums(copy_repository_44(dir) / "Enums.xml");
   const std::string odd("\t<Enum>\n\t\t<Tag>38</Tag>\n\t\t<Value>abc</Value>\n\t\t<SymbolicName>Odd</SymbolicName>\n");
   const std::string root_end("xsi:noNamespaceSchemaLocation=\"../../schema/Enums.xsd\">\n");
   const std::string text(replaced(read_file(enums), root_end, root_end + odd + "\t</Enum>\n"));
   write_file(enums, text);
   const Outcome run = import_in(dir, "-q -o FIX44z.xml FIX.4.4");
   ASSERT_EQ(run.status, 0) << run.err;
   const std::string error(":" + std::to_string(line_of(text, odd)) +
                           ": error: Failed to convert (stod) value abc in OrderQty");
   const auto [plain, full] = first_errors(dir, "FIX44z.xml");
   EXPECT_EQ(plain, "Enums.xml" + error);
   EXPECT_EQ(full, "FIX.4.4/Base/Enums.xml" + error);
}

TEST(SourceRecord, an_orchestra_file_is_reported_at_its_own_lines)
{
   const fs::path dir = fresh_scratch_dir();
   // a message named like a type of the C library: zkc's name checks refuse it
   const std::string text(replaced(read_file(source_path("orchestra_mini.xml")), "<fixr:message name=\"News\"",
                                   "<fixr:message name=\"FILE\""));
   write_file(dir / "orchestra.xml", text);
   const Outcome run = import_in(dir, "-q -o orchestraz.xml ./orchestra.xml");
   ASSERT_EQ(run.status, 0) << run.err;
   const std::string error(":" + std::to_string(line_of(text, "<fixr:message name=\"FILE\"")) +
                           ": error: message 'FILE' (B) and the C library's 'FILE' declare the same name");
   const auto [plain, full] = first_errors(dir, "orchestraz.xml");
   EXPECT_EQ(plain, "orchestra.xml" + error);
   EXPECT_EQ(full, "./orchestra.xml" + error);
}

} // namespace
