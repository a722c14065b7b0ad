// Names the generated code would declare twice, or that would hide a name it
// uses: one small change of the sample schema per kind, through both passes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>

#include "two_passes.hpp"

using namespace ZELK;
using namespace ZELK::testing_support;

namespace {

// Replaces each occurrence and goes on searching behind the inserted text. This matters where to
// contains from, as in the rows that put a new field after field 58: searching from the same place
// again would never end. A from that does not occur fails the test, so a changed sample schema
// cannot quietly turn a case into a run of the unchanged one.
std::string replaced_all(std::string text, const std::string &from, const std::string &to)
{
   EXPECT_NE(std::string::npos, text.find(from)) << from;
   for (auto at(text.find(from)); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
   return text;
}

// One row of the table: a change to the sample schema and what must come of it. The start of
// diagnostic selects the checks: "error:" expects errors, other text expects one warning, and an
// empty string expects silence.
struct ClashCase
{
   // Becomes the last part of the test's name, so it must be unique in the table and use just the
   // characters GoogleTest accepts there.
   const char *name;
   const char *from, *to;                       // every occurrence of from in the sample schema becomes to
   bool all_fields;                             // -f: every field is written
   const char *diagnostic;                      // the line's text after "sample.xml[:line]: "
   const char *generated;                       // a line the types header holds ("" for an error case)
   const char *from2 = nullptr, *to2 = nullptr; // a second change, when the kind needs one
};

// Clashes between declared names are errors, while a value's constant that clashes is renamed with
// a warning. In these rows the suffix fits the value's place counted from 0: BUY gives Side_BUY_0,
// and the value put right after SELL gives Side_realm_els_2. Rows with an empty diagnostic are
// look-alikes that must still be accepted. Place can decide between the two: Length is an error as
// field 5, ahead of field 8, but is written normally as field 999.
const ClashCase clash_cases[] = {
   {"GroupInAGroupOfItsName", "<field name='Text' required='N'/>\n      </group>",
    "<group name='NoPartyIDs' required='N'><field name='Text' required='N'/></group>\n      </group>", false,
    "error: group 'NoPartyIDs' (453) and the group 'NoPartyIDs' (453) that holds it declare the same name", ""},
   {"GroupWithoutFields",
    "<group name='NoPartyIDs' required='N'>\n        <field name='PartyID' required='N'/>\n        <field "
    "name='PartyRole' required='N'/>\n        <field name='Text' required='N'/>\n      </group>",
    "<group name='NoPartyIDs' required='N'/>", false,
    "error: group 'NoPartyIDs' (453) has no fields: its traits table would be empty", ""},
   {"GroupNamedLikeAMember", "NoPartyIDs", "process", false,
    "error: group 'process' (453) and the member 'process' of message 'ExecutionReport' (8) declare the same name", ""},
   {"GroupNamedLikeAParameter", "NoPartyIDs", "deepctor", false,
    "error: group 'deepctor' (453) and the name 'deepctor' used in message 'ExecutionReport' (8) declare the same "
    "name",
    ""},
   {"FieldNamedHeader", "name='Unused'", "name='header'", true,
    "error: field 'header' (999) and the header declare the same name", ""},
   {"FieldNamedTrailer", "name='Unused'", "name='trailer'", true,
    "error: field 'trailer' (999) and the trailer declare the same name", ""},
   {"MessageNamedHeader", "name='Heartbeat'", "name='header'", false,
    "error: message 'header' (0) and the header declare the same name", ""},
   {"FieldNamedLikeAnEngineType", "name='Unused'", "name='MessageBase'", true,
    "error: field 'MessageBase' (999) and the engine's 'MessageBase' declare the same name", ""},
   {"FieldNamedLikeAValueClassBeforeItsUse", "<field number='8' ",
    "<field number='5' name='Length' type='STRING'/>\n    <field number='8' ", true,
    "error: field 'Length' (5) and the engine's 'Length' declare the same name", ""},
   {"FieldNamedLikeAValueClassAfterItsUse", "name='Unused'", "name='Length'", true, "",
    "using Length = Field<zkString, 999>;"},
   {"MessageNamedLikeAnEngineType", "name='Heartbeat'", "name='Router'", false,
    "error: message 'Router' (0) and the engine's 'Router' declare the same name", ""},
   {"MessageNamedLikeAValueClass", "name='Heartbeat'", "name='price'", false,
    "error: message 'price' (0) and the engine's 'price' declare the same name", ""},
   {"MessageNamedLikeACLibraryType", "name='Heartbeat'", "name='time_t'", false,
    "error: message 'time_t' (0) and the C library's 'time_t' declare the same name", ""},
   {"FieldNamedLikeTheNamespace", "name='Unused'", "name='FIX4400'", true,
    "error: field 'FIX4400' (999) and the namespace 'FIX4400' declare the same name", ""},
   {"FieldNamedLikeTheRouter", "name='Unused'", "name='Dorir_Router'", true,
    "error: field 'Dorir_Router' (999) and the router 'Dorir_Router' declare the same name", ""},
   {"FieldNamedLikeTheMetadataAccessor", "name='Unused'", "name='ctx'", true,
    "error: field 'ctx' (999) and the metadata accessor 'ctx' declare the same name", ""},
   {"FieldNamedLikeTheExportMacro", "name='Unused'", "name='ZK_FIX4400_API'", true, "",
    "using ZK_FIX4400_API = Field<zkString, 999>;"},
   {"MessageNamedLikeTheExportMacro", "name='Heartbeat'", "name='ZK_FIX4400_API'", false,
    "error: message 'ZK_FIX4400_API' (0) and the macro 'ZK_FIX4400_API' declare the same name", ""},
   {"GroupNamedLikeTheExportMacro", "NoPartyIDs", "ZK_FIX4400_API", false,
    "error: group 'ZK_FIX4400_API' (453) and the macro 'ZK_FIX4400_API' declare the same name", ""},
   {"FieldNamedLikeARealmArray", "name='Unused'", "name='Side_realm'", true, "",
    "using Side_realm = Field<zkString, 999>;"},
   {"FieldNamedLikeAValueCount", "name='Unused'", "name='Side_realm_els'", true,
    "error: field 'Side_realm_els' (999) and the value count of field 'Side' (54) declare the same name", ""},
   {"TwoFieldsOfOneName", "name='Unused'", "name='Text'", true,
    "error: field 'Text' (999) and field 'Text' (58) declare the same name", ""},
   {"FieldNamedLikeCommonTraits", "name='Unused'", "name='NoPartyIDsV1_traits'", true,
    "error: field 'NoPartyIDsV1_traits' (999) and the common traits 'NoPartyIDsV1_traits' of group 'NoPartyIDs' "
    "(453) declare the same name",
    ""},
   {"MsgTypeOfACharType", "<field number='35' name='MsgType' type='STRING'>",
    "<field number='35' name='MsgType' type='CHAR'>", false,
    "error: field 'MsgType' (35) holds the message types: it needs a string type", ""},
   {"MsgTypeRenamedAndHeldNowhere", "<field name='MsgType' required='Y'/>\n  </header>", "</header>", false,
    "error: field 'Kind' (35) names the message type of every class, but no message, header or trailer holds it", "",
    "name='MsgType' type", "name='Kind' type"},
   {"MsgTypeNamedLikeAMember", "name='MsgType'", "name='_traits'", false,
    "error: field '_traits' (35) and the member '_traits' of the generated classes declare the same name", ""},
   {"HeaderWithoutFields",
    "<header>\n    <field name='BeginString' required='Y'/>\n    <field name='BodyLength' required='Y'/>\n    "
    "<field name='MsgType' required='Y'/>\n  </header>",
    "<header/>", false, "error: the header has no fields", ""},
   {"EmptyValueWithoutDescription", "<value enum='2' description='SELL'/>",
    "<value enum='2' description='SELL'/><value enum=''/>", false,
    "error: field 'Side' (54): the value '\\000' needs a description to name its constant", ""},
   {"ValueDescribedRealm", "<value enum='2' description='SELL'/>",
    "<value enum='2' description='SELL'/><value enum='3' description='realm'/>", false, "",
    "const char Side_realm('3');"},
   {"ValueDescribedRealmEls", "<value enum='2' description='SELL'/>",
    "<value enum='2' description='SELL'/><value enum='3' description='realm_els'/>", false,
    "warning: constant name 'Side_realm_els' taken by the value count of field 'Side' (54), renamed to "
    "'Side_realm_els_2'",
    "const char Side_realm_els_2('3');"},
   {"ValueDescribedDescriptions", "<value enum='2' description='SELL'/>",
    "<value enum='2' description='SELL'/><value enum='3' description='descriptions'/>", false, "",
    "const char Side_descriptions('3');"},
   {"ConstantNamedLikeAField", "name='Unused'", "name='Side_BUY'", true,
    "warning: constant name 'Side_BUY' taken by field 'Side_BUY' (999), renamed to 'Side_BUY_0'",
    "const char Side_BUY_0('1');"},
   {"ConstantNamedLikeAnEngineName", "<field number='58' name='Text' type='STRING'/>",
    "<field number='58' name='Text' type='STRING'/>\n    <field number='77' name='Common' type='STRING'><value "
    "enum='X' description='MsgType'/></field>",
    true,
    "warning: constant name 'Common_MsgType' taken by the engine's 'Common_MsgType', renamed to 'Common_MsgType_0'",
    "const char *const Common_MsgType_0(\"X\");"},
   {"ConstantNamedLikeTheCountType", "<field number='58' name='Text' type='STRING'/>",
    "<field number='58' name='Text' type='STRING'/>\n    <field number='77' name='size' type='INT'><value "
    "enum='4' description='t'/></field>",
    true, "warning: constant name 'size_t' taken by the engine's 'size_t', renamed to 'size_t_0'",
    "const int size_t_0(4);"},
};

// Base for the parameterised tests and for the plain ones, which use it directly so that they run
// once and not once per table row.
class Clashes : public TwoPasses
{
protected:
   // GoogleTest names a parameterised test prefix/suite.test/parameter, and those slashes turn
   // into folders in a path. The folder below repeats the prefix given to
   // INSTANTIATE_TEST_SUITE_P, the suite and the test name, so renaming one of them means changing
   // the string too. Creating folders that already exist is no error, so this can run before each
   // test.
   void SetUp() override
   {
      TwoPasses::SetUp();
      // a parameterised test's schema file sits in a folder named after its suite
      std::filesystem::create_directories(std::string(ZKC_TEST_TMP) + "/OneKindEach/NameClashes.AreFoundBeforeWriting");
   }
};

// Adds the parameter through WithParamInterface and not TestWithParam, because Clashes already
// brings in the GoogleTest base class and a second one would make it ambiguous.
class NameClashes : public Clashes, public ::testing::WithParamInterface<ClashCase>
{
};

// Applies the row's change, runs both passes and checks three things in turn: the counters against
// the number of reported lines, the wording of the first line, and the expected line in the types
// header. An empty diagnostic or generated string skips its check.
TEST_P(NameClashes, AreFoundBeforeWriting)
{
   const ClashCase &c(GetParam());
   run.settings.fields = c.all_fields;
   const std::string schema(replaced_all(sample_schema, c.from, c.to));
   // The second change works on the result of the first, so its from text must still be there
   // after that one.
   compile(c.from2 ? replaced_all(schema, c.from2, c.to2) : schema);
   if (!*c.diagnostic)
   {
      // a name that only looks alike: today's text, nothing reported
      EXPECT_EQ("", err);
      EXPECT_EQ(0u, run.diagnostics.errors + run.diagnostics.warnings);
   }
   // compare() looks at no more than the first six characters and copes with shorter text, so an
   // empty diagnostic simply counts as no error.
   const bool is_error(std::string(c.diagnostic).compare(0, 6, "error:") == 0);
   // each line of err is one error (a group class may clash in every message that holds it), or the one warning
   const auto lines(static_cast<unsigned>(std::count(err.begin(), err.end(), '\n')));
   // The number of errors is left open, but counter and lines must agree. For a row without an
   // error the counter has to be 0.
   EXPECT_EQ(is_error ? lines : 0u, run.diagnostics.errors) << err;
   // A row expecting an error allows no warning beside it; a row expecting a warning needs exactly
   // one.
   EXPECT_EQ(is_error || !*c.diagnostic ? 0u : 1u, run.diagnostics.warnings) << err;
   // Without this lower bound an error row that reported nothing would pass the counter check with
   // 0 on both sides.
   EXPECT_LE(*c.diagnostic ? 1u : 0u, lines);
   // an error names the line of the schema where the name is declared; a renamed constant, the schema
   std::string expected(is_error ? "sample\\.xml:[1-9][0-9]*: " : "sample\\.xml: ");
   // Puts a backslash before characters that have a meaning in a regular expression, so that
   // "(453)" is matched with its parentheses and not read as a group. The line number stays a
   // pattern, as it differs from row to row.
   for (const char *p = c.diagnostic; *p; ++p)
      expected += std::string(std::strchr(".^$|()[]{}*+?\\", *p) ? "\\" : "") + *p;
   if (*c.diagnostic)
   {
      // regex_match has to cover the whole first line, line break included. If err is empty,
      // find() returns npos, adding 1 wraps to 0, and the empty text fails to match instead of
      // throwing.
      EXPECT_TRUE(std::regex_match(err.substr(0, err.find('\n') + 1), std::regex(expected + "\n"))) << err;
   }
   if (*c.generated)
   {
      // The line breaks on both sides demand a complete line, so a longer declaration containing
      // the same text does not count.
      EXPECT_NE(std::string::npos, output(GenerationContext::types_hpp).find(std::string("\n") + c.generated + "\n"))
         << output(GenerationContext::types_hpp);
   }
}

// The prefix OneKindEach is also part of the folder made in Clashes::SetUp. The function names
// each test after its row, where the default would be a bare index.
INSTANTIATE_TEST_SUITE_P(OneKindEach, NameClashes, ::testing::ValuesIn(clash_cases),
                         [](const ::testing::TestParamInfo<ClashCase> &info) { return info.param.name; });

// The namespace comes from the context and not from an element of the schema, so the expected
// message carries the file name but no line number. Comparing the whole of err also rules out
// follow-up errors from the same clash.
TEST_F(Clashes, ANamespaceNamedLikeAnEngineTypeOrAMacroIsAnError)
{
   const std::pair<const char *, const char *> cases[] = {{"Message", "the engine's"}, {"errno", "the macro"}};
   for (const auto &[ns, owner] : cases)
   {
      next_run();
      // Has to stand between next_run() and compile(): the name belongs to this run and must be
      // known when the clashes are searched.
      ctx.namespace_name = ns;
      compile(sample_schema);
      EXPECT_EQ(std::string("sample.xml: error: the namespace '") + ns + "' and " + owner + " '" + ns +
                   "' declare the same name\n",
                err);
      EXPECT_EQ(1u, run.diagnostics.errors);
   }
}

TEST_F(Clashes, ErrorsNameTheLineOfTheClash)
{
   // the nested group stands on line 30 of the sample
   const std::string schema(replaced_all(sample_schema, "<field name='Text' required='N'/>\n      </group>",
                                         "<field name='Text' required='N'/>\n<group name='NoPartyIDs' required='N'>"
                                         "<field name='Text' required='N'/></group>\n      </group>"));
   int expected_line(1);
   // The inserted group starts in the first column, unlike the indented outer group of the same
   // name, so searching with the leading line break finds the nested one.
   for (char c : schema.substr(0, schema.find("\n<group name='NoPartyIDs'") + 1))
      expected_line += c == '\n';
   compile(schema);
   // Requires the message at the very start of err, so the nested group must be the first thing
   // reported.
   EXPECT_EQ(0u, err.find("sample.xml:" + std::to_string(expected_line) + ": error: group 'NoPartyIDs'")) << err;
}

// The counterpart of the GroupInAGroupOfItsName row: there the two groups of one name are directly
// nested, here a group named Side stands between them.
TEST_F(Clashes, AGroupNestedBelowItsGrandparentsNameIsNoClash)
{
   // class A holding class B holding class A is legal C++
   compile(replaced_all(sample_schema, "<field name='Text' required='N'/>\n      </group>",
                        "<group name='Side' required='N'><field name='Text' required='N'/><group name='NoPartyIDs' "
                        "required='N'><field name='Text' required='N'/></group></group>\n      </group>"));
   EXPECT_EQ(0u, run.diagnostics.errors) << err;
}

// Two clashes in one schema: field 58 meets message S, renamed to Text, and messages 0 and D both
// become NewOrderSingle. Comparing the whole of err fixes the wording, the lack of a line number,
// and the order, with the field's clash ahead of the one between messages.
TEST_F(Clashes, TodaysClashesKeepTheirTextAndOrder)
{
   // All fields are to be written, so that field 58 is sure to be declared and can clash with the
   // renamed message.
   run.settings.fields = true;
   std::string schema(replaced_all(sample_schema, "name='Quote'", "name='Text'"));
   schema = replaced_all(schema, "name='Heartbeat'", "name='NewOrderSingle'");
   compile(schema);
   EXPECT_EQ("sample.xml: error: field 'Text' (58) and message 'Text' (S) declare the same name\n"
             "sample.xml: error: message 'NewOrderSingle' (0) and message 'NewOrderSingle' (D) declare the same "
             "name\n",
             err);
   EXPECT_EQ(2u, run.diagnostics.errors);
}

} // namespace
