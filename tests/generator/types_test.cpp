// The types header and source of a small schema, the options that change them,
// the escaping of schema text, and the renaming of clashing value constants.

#include <sstream>

#include "generator/constant_names.hpp"
#include "run_streams.hpp"
#include "writer_fixture.hpp"

namespace ZELK::testing {
namespace {

// Runs the types writer on fields built by hand, without any schema file. A test fills fields and
// changes run.settings first, then calls write() and searches header and source, or their bodies
// without the preamble. Messages from numbering and writing land in streams, and their counts in
// run.diagnostics.
class TypesFiles : public ::testing::Test
{
protected:
   TypesFiles() { streams.attach(run); }

   /// The realms numbered as the compile pass numbers them, then both files.
   void write()
   {
      // Numbering has to come first: the field table refers to realms as &realmbases[n] with the
      // index stored here. In the small schema MsgType gets 0, Side 1 and Level 2.
      number_realms(fields, run.settings, run.diagnostics);
      // Created here and not in the constructor, so that a prefix or tabsize set by the test takes
      // effect.
      const GenerationContext ctx(dorir_context(run.settings));
      std::ostringstream h, s;
      write_types_files(h, s, fields, ctx, run.diagnostics);
      header = h.str();
      source = s.str();
   }

   // The preamble carries the creation time and licence year, so exact comparison is possible only
   // on what follows it.
   std::string header_body() { return after_preamble(header, "Dorir_types.hpp"); }
   std::string source_body() { return after_preamble(source, "Dorir_types.cpp"); }

   ZELK::Run run{dorir_run()};
   zkctest::RunStreams streams;
   FieldsByNumber fields;
   std::string header, source;
};

// Values appear in sorted order, not in the order added: "0" precedes "D" although
// add_small_fields() adds "D" first. The newline in Account's comment becomes a space, as it would
// otherwise end the // comment and leave line2 as code. Unused is missing because it is not marked
// used.
const char *const expected_header_body = R"(#ifndef ZELK_446F7269725F74797065732E687070_
#define ZELK_446F7269725F74797065732E687070_

namespace ZELK {
namespace FIX4400 {

//-
// Account "main" line2
using Account = Field<zkString, 1>;
//-
// Message type
using MsgType = Field<zkString, 35>;
const char *const MsgType_Heartbeat("0");
const char *const MsgType_NewOrderSingle("D");
const size_t MsgType_realm_els(2);
//-
using Side = Field<char, 54>;
const char Side_BUY('1');
const char Side_SELL('2');
const size_t Side_realm_els(2);
//-
using Level = Field<int, 1000>;
const int Level_lower(0);
const int Level_upper(100);
const size_t Level_realm_els(2);
//-
using Dorir_BaseEntry = FieldTable;

} // namespace FIX4400
} // namespace ZELK
#endif // ZELK_446F7269725F74797065732E687070_
)";

// Trailing spaces are part of the expected text, as after "realm[]" and after the comma before a
// comment, so an editor that strips them breaks the test. Account has a comment but no realm,
// hence the nullptr holding the realm's place; Side has no comment and its entry simply stops
// after the realm. The closing "// 4" counts the table entries.
const char *const expected_source_body = R"(#include <iostream>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <vector>
#include <map>
#include <list>
#include <set>
#include <iterator>
#include <algorithm>
#include <cerrno>
#include <string.h>
// zk includes
#include <zelk/zkexception.hpp>
#include <zelk/hypersleep.hpp>
#include <zelk/mpmc.hpp>
#include <zelk/thread.hpp>
#include <zelk/zktypes.hpp>
#include <zelk/zkutils.hpp>
#include <zelk/tickval.hpp>
#include <zelk/logger.hpp>
#include <zelk/traits.hpp>
#include <zelk/field.hpp>
#include <zelk/message.hpp>
#include "Dorir_types.hpp"
//-
namespace ZELK {
namespace FIX4400 {

namespace {

//-
const char *const MsgType_realm[]  
   { "0", "D" };
const char *MsgType_descriptions[]  
   { "Heartbeat", "NewOrderSingle" };
const char Side_realm[]  
   { '1', '2' };
const char *Side_descriptions[]  
   { "BUY", "SELL" };
const int Level_realm[]  
   { 0, 100 };
const char *Level_descriptions[]  
   { "lower bound", "upper bound" };

//-
const RealmBase realmbases[] 
{
   { reinterpret_cast<const void *>(MsgType_realm), RealmBase::dt_set, FieldTrait::ft_string, 2, MsgType_descriptions },
   { reinterpret_cast<const void *>(Side_realm), RealmBase::dt_set, FieldTrait::ft_char, 2, Side_descriptions },
   { reinterpret_cast<const void *>(Level_realm), RealmBase::dt_range, FieldTrait::ft_int, 2, Level_descriptions },
};

//-

} // namespace

//-
extern const Dorir_BaseEntry::Pair fldpairs[];
const Dorir_BaseEntry::Pair fldpairs[] 
{
   { 1, { Type2Type<FIX4400::Account>(), "Account", 1, nullptr, 
      "Account \"main\"\nline2" } },
   { 35, { Type2Type<FIX4400::MsgType, char *const>(), "MsgType", 35, &FIX4400::realmbases[0], 
      "Message type" } },
   { 54, { Type2Type<FIX4400::Side, char>(), "Side", 54, &FIX4400::realmbases[1] } },
   { 1000, { Type2Type<FIX4400::Level, int>(), "Level", 1000, &FIX4400::realmbases[2] } }
}; // 4
} // namespace FIX4400

} // namespace ZELK
)";

TEST_F(TypesFiles, SmallSchema)
{
   add_small_fields(fields);
   write();
   EXPECT_EQ(header_body(), with_separators(expected_header_body));
   EXPECT_EQ(source_body(), with_separators(expected_source_body));
   // preamble_of() gives an empty string when the file name line is missing, and this check would
   // then pass; header_body() above already reports that case.
   EXPECT_EQ(preamble_of(header, "Dorir_types.hpp").find("#include <stdafx.h>"), std::string::npos);
   EXPECT_EQ(fields.at(1000).realm_index, 2u);
   EXPECT_EQ(run.diagnostics.errors, 0u);
   EXPECT_EQ(run.diagnostics.warnings, 0u);
}

TEST_F(TypesFiles, FieldsOptionWritesUnusedFieldsEverywhere)
{
   add_small_fields(fields);
   // Number 2 sorts before MsgType, so Spare's realm takes index 0 and moves the others up by one:
   // MsgType 1, Side 2, Level 3.
   add_value(add_field(fields, 2, "Spare", FieldTrait::ft_Qty, false), "1.5", "one and a half");
   run.settings.fields = true;
   write();
   const std::string h(header_body()), s(source_body());
   EXPECT_NE(h.find("using Unused = Field<int, 99>;\n"), std::string::npos);
   // A Qty field keeps its own type in the alias, but its constants are written as double.
   EXPECT_NE(h.find("using Spare = Field<Qty, 2>;\nconst double Spare_one_and_a_half(1.5);\n"
                    "const size_t Spare_realm_els(1);\n"),
             std::string::npos);
   EXPECT_NE(s.find("   { reinterpret_cast<const void *>(Spare_realm), RealmBase::dt_set, FieldTrait::ft_Qty, 1, "
                    "Spare_descriptions },\n   { reinterpret_cast<const void *>(MsgType_realm), "),
             std::string::npos);
   EXPECT_NE(s.find("   { 2, { Type2Type<FIX4400::Spare, double>(), \"Spare\", 2, &FIX4400::realmbases[0] } },\n"),
             std::string::npos);
   EXPECT_NE(s.find("   { 99, { Type2Type<FIX4400::Unused>(), \"Unused\", 99 } },\n"), std::string::npos);
   // Six entries: 1, 2, 35, 54, 99 and 1000, with both unused fields counted.
   EXPECT_NE(s.find("}; // 6\n"), std::string::npos);
   EXPECT_EQ(fields.at(1000).realm_index, 3u);
}

TEST_F(TypesFiles, WithoutTheFieldsOptionUnusedFieldsAreLeftOut)
{
   // the lowest field is not emitted: the table still starts without a comma
   add_field(fields, 1, "Account", FieldTrait::ft_string, false);
   add_field(fields, 11, "ClOrdID", FieldTrait::ft_string);
   add_field(fields, 12, "Commission", FieldTrait::ft_Amt);
   write();
   EXPECT_EQ(header.find("Account"), std::string::npos);
   EXPECT_EQ(source.find("Account"), std::string::npos);
   EXPECT_NE(source.find("const Dorir_BaseEntry::Pair fldpairs[] \n{\n"
                         "   { 11, { Type2Type<FIX4400::ClOrdID>(), \"ClOrdID\", 11 } },\n"
                         "   { 12, { Type2Type<FIX4400::Commission>(), \"Commission\", 12 } }\n"
                         "}; // 2\n"),
             std::string::npos);
   // With no realm in use the table is still written, with an empty body.
   EXPECT_NE(source.find("const RealmBase realmbases[] \n{\n};\n"), std::string::npos);
}

// The option removes the second template argument, turning Type2Type<Side, char> into
// Type2Type<Side>. The value constants, the realm arrays and the pointers into realmbases stay.
TEST_F(TypesFiles, NorealmDropsOnlyTheInstantiatorRealmType)
{
   add_small_fields(fields);
   run.settings.norealm = true;
   write();
   const std::string s(source_body());
   EXPECT_NE(s.find("   { 54, { Type2Type<FIX4400::Side>(), \"Side\", 54, &FIX4400::realmbases[1] } },\n"),
             std::string::npos);
   EXPECT_NE(s.find("{ 35, { Type2Type<FIX4400::MsgType>(), \"MsgType\", 35, &FIX4400::realmbases[0], \n"),
             std::string::npos);
   EXPECT_NE(s.find("const char Side_realm[]  \n"), std::string::npos);
   EXPECT_NE(header.find("const char Side_BUY('1');\n"), std::string::npos);
}

TEST_F(TypesFiles, TabsizeAndPrefixShapeTheText)
{
   run.settings.tabsize = 1;
   run.settings.prefix = "Tex";
   add_value(add_field(fields, 54, "Side", FieldTrait::ft_char, true, "buy or sell"), "1", "BUY");
   write();
   EXPECT_NE(header.find("using Tex_BaseEntry = FieldTable;\n"), std::string::npos);
   // The guard is derived from the file name, so its leading digits change with the prefix while
   // the part after them matches the one expected for Dorir.
   EXPECT_NE(header.find("#ifndef ZELK_5465785F74797065732E687070_\n"), std::string::npos);
   EXPECT_NE(source.find("#include \"Tex_types.hpp\"\n"), std::string::npos);
   EXPECT_NE(source.find("const char Side_realm[]  \n { '1' };\n"), std::string::npos);
   // Entries are indented by one tabsize and the comment line by two: one and two spaces here,
   // three and six in the small schema.
   EXPECT_NE(source.find("extern const Tex_BaseEntry::Pair fldpairs[];\nconst Tex_BaseEntry::Pair fldpairs[] \n{\n"
                         " { 54, { Type2Type<FIX4400::Side, char>(), \"Side\", 54, &FIX4400::realmbases[0], \n"
                         "  \"buy or sell\" } }\n}; // 1\n"),
             std::string::npos);
}

// The same text needs different treatment in each place: escapes inside string and char literals,
// substitution in // comments, and underscores in constant names.
TEST_F(TypesFiles, SchemaTextCannotEndALiteralOrAComment)
{
   // The sequence ?\?= in these literals is two question marks and an equals sign; the backslash
   // keeps a trigraph out of the test source. The writer is expected to break it up the same way
   // in its own literals.
   FieldSpec &text(add_field(fields, 58, "Text", FieldTrait::ft_string, true, "free\\text\r\nmore \"x\" ?\?="));
   add_value(text, "a\"b\\c\nd?\?=e", "say \"hi\"\\\n?\?=");
   FieldSpec &side(add_field(fields, 54, "Side", FieldTrait::ft_char));
   add_value(side, "'", "quote");
   add_value(side, "\\", "backslash");
   write();
   // In a comment the backslash turns into a slash, since one at the end of a line would join the
   // next line to the comment. CR and LF become one space each, which gives the two spaces before
   // "more".
   EXPECT_NE(header.find("// free/text  more \"x\" ?\?=\nusing Text = Field<zkString, 58>;\n"), std::string::npos);
   // Each character not allowed in an identifier becomes one underscore: the closing quote,
   // backslash, newline, two question marks and equals sign make the six after "hi".
   EXPECT_NE(header.find("const char *const Text_say__hi______(\"a\\\"b\\\\c\\nd?\\?=e\");\n"), std::string::npos);
   EXPECT_NE(source.find("   { \"a\\\"b\\\\c\\nd?\\?=e\" };\n"), std::string::npos);
   EXPECT_NE(source.find("   { \"say \\\"hi\\\"\\\\\\n?\\?=\" };\n"), std::string::npos);
   // Text was added first but gets realm 1, because numbering follows the field number and 54
   // comes before 58.
   EXPECT_NE(source.find(", &FIX4400::realmbases[1], \n      \"free\\\\text\\r\\nmore \\\"x\\\" ?\\?=\" } }\n"),
             std::string::npos);
   EXPECT_NE(header.find("const char Side_quote('\\'');\nconst char Side_backslash('\\\\');\n"), std::string::npos);
   EXPECT_NE(source.find("   { '\\'', '\\\\' };\n"), std::string::npos);
}

// A taken name gets the value's zero-based position in the sorted realm appended. Euribor is at 2,
// giving EURIBOR_2; that in turn blocks the plain EURIBOR_2 of FutureSWAP at 3 and LIBID at 4,
// which become EURIBOR_2_3 and EURIBOR_2_4.
TEST_F(TypesFiles, ClashingConstantNamesAreRenamedWithAWarningEach)
{
   FieldSpec &curve(add_field(fields, 221, "BenchmarkCurveName", FieldTrait::ft_string));
   add_value(curve, "EONIA", "EONIA");
   add_value(curve, "EURIBOR", "EURIBOR");
   add_value(curve, "Euribor", "EURIBOR");
   add_value(curve, "FutureSWAP", "EURIBOR_2");
   add_value(curve, "LIBID", "EURIBOR_2");
   write();
   const std::string warnings(streams.err.str());
   EXPECT_NE(header.find("const char *const BenchmarkCurveName_EONIA(\"EONIA\");\n"
                         "const char *const BenchmarkCurveName_EURIBOR(\"EURIBOR\");\n"
                         "const char *const BenchmarkCurveName_EURIBOR_2(\"Euribor\");\n"
                         "const char *const BenchmarkCurveName_EURIBOR_2_3(\"FutureSWAP\");\n"
                         "const char *const BenchmarkCurveName_EURIBOR_2_4(\"LIBID\");\n"),
             std::string::npos)
      << header;
   // Warnings follow value order and quote the full constant name, field name included, as it was
   // before and after renaming.
   EXPECT_EQ(warnings, "dorir.xml: warning: duplicate constant name 'BenchmarkCurveName_EURIBOR' renamed to "
                       "'BenchmarkCurveName_EURIBOR_2'\n"
                       "dorir.xml: warning: duplicate constant name 'BenchmarkCurveName_EURIBOR_2' renamed to "
                       "'BenchmarkCurveName_EURIBOR_2_3'\n"
                       "dorir.xml: warning: duplicate constant name 'BenchmarkCurveName_EURIBOR_2' renamed to "
                       "'BenchmarkCurveName_EURIBOR_2_4'\n");
   EXPECT_EQ(run.diagnostics.warnings, 3u);
   EXPECT_EQ(run.diagnostics.errors, 0u);
}

TEST_F(TypesFiles, RenamingWarningsAreCountedUnderNowarn)
{
   run.diagnostics.nowarn = true;
   FieldSpec &side(add_field(fields, 54, "Side", FieldTrait::ft_char));
   // Both descriptions reduce to Buy_, so the second value, at position 1, becomes Buy__1. nowarn
   // silences the message but neither the count nor the renaming.
   add_value(side, "1", "Buy!");
   add_value(side, "2", "Buy?");
   write();
   EXPECT_EQ(streams.err.str(), "");
   EXPECT_EQ(run.diagnostics.warnings, 1u);
   EXPECT_NE(header.find("const char Side_Buy_('1');\nconst char Side_Buy__1('2');\n"), std::string::npos);
}

TEST(ValueConstantSuffixes, RangeBoundsAndDescriptions)
{
   Diagnostics diagnostics;
   FieldSpec level("Level", FieldTrait::ft_int);
   // Range bounds ignore their descriptions: "zero" and "top" yield lower and upper. Results are
   // in value order 0, 5, 7, 9, so upper comes third although it was added last.
   add_value(level, "0", "zero", true);
   add_value(level, "5", "Cash (Euro)");
   add_value(level, "9", "NEW ORDER");
   add_value(level, "7", "top", true);
   const std::vector<std::string> expected{"lower", "Cash__Euro_", "upper", "NEW_ORDER"};
   EXPECT_EQ(value_constant_suffixes(level, diagnostics), expected);

   FieldSpec blank("Blank", FieldTrait::ft_int);
   // An empty description would leave no suffix, so the value's text serves instead, here "3".
   add_value(blank, "3", "");
   EXPECT_EQ(value_constant_suffixes(blank, diagnostics), std::vector<std::string>{"3"});
   EXPECT_EQ(diagnostics.warnings, 0u);
}

TEST_F(TypesFiles, ATypeWithoutRealmValuesIsReported)
{
   // an untyped field holding an (empty) realm: an error before writing; no arrays, an entry in realmbases
   FieldSpec &odd(add_field(fields, 7, "Odd", FieldTrait::ft_untyped));
   // Set directly, because add_value() would also put a value into the realm.
   odd.realm = std::make_unique<RealmValues>();
   write();
   EXPECT_EQ(streams.err.str(), "dorir.xml: error: unknown FieldTrait::type in realm 'Odd'\n");
   EXPECT_EQ(run.diagnostics.errors, 1u);
   EXPECT_NE(header.find("using Odd = Field<unknown, 7>;\n//-"), std::string::npos);
   EXPECT_EQ(source.find("Odd_realm[]"), std::string::npos);
   EXPECT_NE(source.find("   { 7, { Type2Type<FIX4400::Odd, unknown>(), \"Odd\", 7, &FIX4400::realmbases[0] } }\n"),
             std::string::npos);

   // Resets the counters and settings while fields keeps the odd realm. The streams are not
   // attached to this new run, so only the error count is checked: with norealm no realm type goes
   // into the instantiator, and the same field raises no error.
   run = dorir_run();
   run.settings.norealm = true;
   write();
   EXPECT_EQ(run.diagnostics.errors, 0u);
}

} // namespace
} // namespace ZELK::testing
