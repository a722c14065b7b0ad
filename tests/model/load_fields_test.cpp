/*
 * Feeds small <fields> sections to the field loader and compares everything it leaves behind: the
 * returned count, the error stream, the error and warning counters, and the fields stored by
 * number. Most tests describe their input and results in a FieldCase and hand it to check_case,
 * which wraps the text into a schema, loads it and compares. The counters and the model belong to
 * the fixture and the comparisons are exact, so a test that runs several cases calls fresh()
 * before each one. The last test reads its schema and calls load_fields directly.
 */
#include <functional>
#include <string>
#include <vector>

#include "model_fixture.hpp"

namespace ZELK {
namespace {

using FT = FieldTrait;
using test::descriptions;
using test::line_of;
using test::printed_values;

/// One expected error stream line: located at the line of the first text line
/// holding marker, or (empty marker) the text alone.
struct Expected
{
   // The marker must not occur on an earlier line than the one meant, or the expected line number
   // comes out too small. With an empty marker the text carries its own location, as in
   // "test.xml:812: error: ...", which is how the line attribute is tested.
   std::string marker, text;
};

// Input and expected results of one load. The cases are filled by position, so the order of the
// members matters.
struct FieldCase
{
   const char *label;
   std::string fields; // the content of <fields>
   std::vector<Expected> lines;
   // The three numbers sit side by side with the same type, so swapping them compiles silently.
   // The count is of the field elements accepted, not of the entries stored: two elements for 44
   // and two for 45 count as 4 but leave two fields.
   unsigned errors, warnings, count;
   // May be null when the messages and counts say enough.
   std::function<void(const FieldsByNumber &)> check;
};

std::string fields_schema(const std::string &fields)
{
   return "<fix major='4' minor='4'>\n<fields>\n" + fields + "</fields>\n</fix>\n";
}

class LoadFields : public test::ModelTest
{
protected:
   // Loads first and compares afterwards, because the error stream, the counters and the model
   // hold results only once the load has run.
   void check_case(const FieldCase &c)
   {
      SCOPED_TRACE(c.label);
      // Kept in a variable because the markers are looked up in the whole text, wrapper included;
      // searching c.fields alone would give lines that are two too small.
      const std::string text(fields_schema(c.fields));
      EXPECT_EQ(load_fields_of(text), c.count);
      std::vector<std::string> wanted;
      for (const Expected &e : c.lines)
         wanted.push_back(e.marker.empty() ? e.text
                                           : "test.xml:" + std::to_string(line_of(text, e.marker)) + ": " + e.text);
      // Whole lists are compared, so an extra, missing or reordered message fails, and a case with
      // an empty list demands that nothing is printed.
      EXPECT_EQ(error_lines(), wanted);
      EXPECT_EQ(run.diagnostics.errors, c.errors);
      EXPECT_EQ(run.diagnostics.warnings, c.warnings);
      // Calling an empty std::function would throw std::bad_function_call.
      if (c.check)
         c.check(model_.fields);
   }
};

// Blanks and tabs around number, name and type are dropped, so ' 35 ' is stored under 35. The type
// matches in any case: 'Qty' and 'utctimestamp' both find their types.
TEST_F(LoadFields, AttributesAreTrimmedAndTheTypeUpperCased)
{
   check_case({"trimmed",
               "<field number=' 35 ' name='\tMsgType ' type=' string' description='MsgType' comment='the type'/>\n"
               "<field number='38' name='OrderQty' type='Qty'/>\n"
               "<field number='60' name='TransactTime' type='utctimestamp'/>\n",
               {},
               0,
               0,
               3,
               [](const FieldsByNumber &fields) {
                  ASSERT_EQ(fields.size(), 3u);
                  const FieldSpec &f35(fields.at(35));
                  EXPECT_EQ(f35.name, "MsgType");
                  EXPECT_EQ(f35.field_type, FT::ft_string);
                  EXPECT_EQ(f35.description, "MsgType");
                  EXPECT_EQ(f35.comment, "the type");
                  // Without value elements no realm is made, and the kind keeps its value for a
                  // plain set.
                  EXPECT_EQ(f35.realm, nullptr);
                  EXPECT_EQ(f35.realm_kind, FieldSpec::dt_set);
                  EXPECT_FALSE(f35.used);
                  EXPECT_EQ(fields.at(38).field_type, FT::ft_Qty);
                  EXPECT_EQ(fields.at(60).field_type, FT::ft_UTCTimestamp);
               }});
}

TEST_F(LoadFields, BadElementsAreReportedCountedAndSkipped)
{
   // Each case mixes bad elements with good ones where it can, to show that a bad element is
   // skipped and loading goes on. An unknown type is only a warning, but that field is not counted
   // or stored either. A numeric line attribute replaces the element's own line in the message,
   // while line='abc' is ignored and the real line is used.
   const FieldCase cases[] = {
      {"number with trailing letters",
       "<field number='12abc' name='Commission' type='AMT'/>\n"
       "<field number='abc' name='Broken' type='INT'/>\n",
       {{"number='abc'", "error: Failed to convert (stoul) number abc in Broken"}},
       1,
       0,
       1,
       [](const FieldsByNumber &fields) {
          ASSERT_EQ(fields.size(), 1u);
          // Conversion stops at the first character that is not a digit, so 12abc gives 12; abc
          // has no leading digit and fails.
          EXPECT_EQ(fields.at(12).name, "Commission");
       }},
      {"numbers at the edges of the 16 bits the traits hold",
       "<field number='65535' name='Top' type='INT'/>\n"
       "<field number='65536' name='TooBig' type='INT'/>\n"
       "<field number='4294967297' name='Wraps' type='INT'/>\n"
       "<field number='-1' name='Minus' type='INT'/>\n"
       "<field number='0' name='Zero' type='INT'/>\n"
       "<field number='+7' name='Plus' type='INT'/>\n"
       "<field number='1' name='One' type='INT'/>\n"
       "<field number='' name='Empty' type='INT'/>\n",
       {{"TooBig", "error: field number 65536 of TooBig is outside 1 to 65535"},
        {"Wraps", "error: field number 4294967297 of Wraps is outside 1 to 65535"},
        {"Minus", "error: field number -1 of Minus is outside 1 to 65535"},
        {"Zero", "error: field number 0 of Zero is outside 1 to 65535"},
        {"Empty", "error: Failed to convert (stoul) number  in Empty"}},
       5,
       0,
       3,
       [](const FieldsByNumber &fields) {
          // 4294967297 is 2^32 + 1: cut to 32 bits it would become 1 and take the place of One, so
          // the range has to be checked on the wide value. The sign in '+7' is accepted and gives
          // 7.
          ASSERT_EQ(fields.size(), 3u);
          EXPECT_EQ(fields.at(65535).name, "Top");
          EXPECT_EQ(fields.at(7).name, "Plus");
          EXPECT_EQ(fields.at(1).name, "One");
       }},
      {"missing attributes",
       "<field name='NoNumber' type='INT'/>\n"
       "<field number='1' type='INT'/>\n"
       "<field number='2' name='NoType'/>\n"
       "<field number='3' name='Fine' type='INT'/>\n",
       {{"NoNumber", "error: field definition element missing required attributes (number, name or type)"},
        {"number='1'", "error: field definition element missing required attributes (number, name or type)"},
        {"NoType", "error: field definition element missing required attributes (number, name or type)"}},
       3,
       0,
       1,
       nullptr},
      {"unknown type, of a field that nothing uses",
       "<field number='5' name='Odd' type='foo'/>\n"
       "<field number='6' name='Fine' type='INT'/>\n",
       {{"Odd", "warning: Unknown field type: FOO in Odd"}},
       0,
       1,
       1,
       [](const FieldsByNumber &fields) { EXPECT_EQ(fields.count(5), 0u); }},
      {"names that are not C++ identifiers, checked before the type",
       "<field number='5' name='Bad-Name' type='INT'/>\n"
       "<field number='6' name=' 9Lives' type='FOO'/>\n"
       "<field number='7' name='' type='INT'/>\n"
       "<field number='8' name='_Fine9' type='STRING'/>\n"
       "<field number='9' name='delete' type='STRING'/>\n",
       {{"Bad-Name", "error: 'Bad-Name' is not a valid C++ identifier"},
        {"9Lives", "error: '9Lives' is not a valid C++ identifier"},
        {"number='7'", "error: '' is not a valid C++ identifier"},
        {"delete", "error: 'delete' is not a valid C++ identifier"}},
       4,
       0,
       1,
       [](const FieldsByNumber &fields) {
          // 9Lives also has the unknown type FOO, yet the case expects no warning: the name is
          // refused first and the type is not looked at. A leading underscore is fine, but a
          // keyword such as delete is refused.
          ASSERT_EQ(fields.size(), 1u);
          EXPECT_EQ(fields.at(8).name, "_Fine9");
       }},
      {"line attribute",
       "<field number='x' name='Far' type='INT' line='812'/>\n"
       "<field number='y' name='Near' type='INT' line='abc'/>\n",
       {{"", "test.xml:812: error: Failed to convert (stoul) number x in Far"},
        {"Near", "error: Failed to convert (stoul) number y in Near"}},
       2,
       0,
       0,
       nullptr},
   };
   for (const FieldCase &c : cases)
   {
      // The expected counts are totals of one case, so whatever the previous case left in the
      // counters, the error stream and the model must be gone.
      fresh();
      check_case(c);
   }
}

TEST_F(LoadFields, UnknownTypeWarningIsCountedEvenWhenSuppressed)
{
   // Suppression silences the line only: the case expects no output but still one warning in the
   // counter.
   run.diagnostics.nowarn = true;
   check_case({"nowarn", "<field number='5' name='Odd' type='FOO'/>\n", {}, 0, 1, 0, nullptr});
}

// A second element with a known number is merged, not refused: no message is printed and it is
// counted as accepted.
TEST_F(LoadFields, ARepeatedNumberKeepsTheFirstDefinitionAndJoinsTheValues)
{
   check_case({"repeated 44",
               "<field number='44' name='Price' type='STRING' description='first'>\n"
               "<value enum='B' description='bee'/>\n"
               "</field>\n"
               "<field number='44' name='Other' type='INT' description='second'>\n"
               "<value enum='A' description='ay'/>\n"
               "</field>\n"
               "<field number='45' name='Plain' type='STRING' description='kept'/>\n"
               "<field number='45' name='Plain' type='STRING'/>\n",
               {},
               0,
               0,
               4,
               [](const FieldsByNumber &fields) {
                  const FieldSpec &f44(fields.at(44));
                  EXPECT_EQ(f44.name, "Price");
                  EXPECT_EQ(f44.field_type, FT::ft_string);
                  // The name and type stay those of the first element, but a later description
                  // replaces the earlier one.
                  EXPECT_EQ(f44.description, "second");
                  // The realm is dereferenced next, so a null one has to end the check here.
                  ASSERT_TRUE(f44.realm);
                  // "A" is made as a string for the stored type, not converted as an integer
                  EXPECT_EQ(printed_values(*f44.realm), (std::vector<std::string>{"\"A\"", "\"B\""}));
                  // The second element for 45 has no description, and that must not wipe the one
                  // already stored.
                  EXPECT_EQ(fields.at(45).description, "kept");
               }});
}

TEST_F(LoadFields, ValuesFormTheRealm)
{
   check_case({"values",
               "<field number='54' name='Side' type='STRING'>\n"
               "<value enum='B' description='BUY'/>\n"
               "<value enum='A'/>\n"
               "<value enum='B' description='AGAIN'/>\n"
               "<value enum=' C ' description=''/>\n"
               "</field>\n"
               "<field number='40' name='OrdType' type='CHAR'>\n"
               "<value enum='2' description='LIMIT'/>\n"
               "<value enum='1' description='MARKET'/>\n"
               "<value enum='' description='NONE'/>\n"
               "</field>\n",
               {},
               0,
               0,
               2,
               [](const FieldsByNumber &fields) {
                  const FieldSpec &side(fields.at(54));
                  ASSERT_TRUE(side.realm);
                  // Values come out sorted, not in file order. Unlike the field's own attributes
                  // the enum text is not trimmed, so " C " keeps its blanks, and a blank sorts
                  // before the letters.
                  EXPECT_EQ(printed_values(*side.realm), (std::vector<std::string>{"\" C \"", "\"A\"", "\"B\""}));
                  // A value with a missing or empty description is described by its own text, as A
                  // and " C " are. Of the two B values the first stays, so BUY is kept and AGAIN
                  // is dropped.
                  EXPECT_EQ(descriptions(*side.realm), (std::vector<std::string>{" C ", "A", "BUY"}));
                  EXPECT_EQ(side.realm_kind, FieldSpec::dt_set);
                  const FieldSpec &ordtype(fields.at(40));
                  // An empty enum in a CHAR field is no error: it becomes the zero character,
                  // which sorts in front of '1'.
                  EXPECT_EQ(printed_values(*ordtype.realm), (std::vector<std::string>{"'\\000'", "'1'", "'2'"}));
               }});
}

TEST_F(LoadFields, RangeBoundsMakeARangeRealm)
{
   check_case({"ranges",
               "<field number='1' name='Lower' type='INT'>\n"
               "<value enum='1' range='lower'/>\n<value enum='5'/>\n</field>\n"
               "<field number='2' name='Upper' type='PRICE'>\n<value enum='9.5' range='upper'/>\n</field>\n"
               "<field number='3' name='OtherCase' type='INT'>\n<value enum='1' range='LOWER'/>\n</field>\n"
               "<field number='4' name='Later' type='INT'>\n"
               "<value enum='3'/>\n<value enum='3' range='lower'/>\n</field>\n",
               {},
               0,
               0,
               4,
               [](const FieldsByNumber &fields) {
                  // One bound is enough to turn the whole realm into a range, even though the
                  // value 5 beside it has none.
                  EXPECT_EQ(fields.at(1).realm_kind, FieldSpec::dt_range);
                  EXPECT_EQ(fields.at(2).realm_kind, FieldSpec::dt_range);
                  // The range attribute is matched with its case, so LOWER is no bound and the
                  // field keeps a plain set.
                  EXPECT_EQ(fields.at(3).realm_kind, FieldSpec::dt_set);
                  // a dropped duplicate still marks the range, and the first object stays
                  EXPECT_EQ(fields.at(4).realm_kind, FieldSpec::dt_range);
                  EXPECT_FALSE(fields.at(4).realm->begin()->first->range_bound);
                  // The realm is sorted, so begin() is the value 1, the one carrying the bound,
                  // and not 5.
                  EXPECT_TRUE(fields.at(1).realm->begin()->first->range_bound);
               }});
}

// A bad value costs only itself: all three fields are still stored and counted. 99999999999 is too
// large for an int, 1e999 too large for a double, and nan is refused although std::stod would read
// it.
TEST_F(LoadFields, BadValuesAreReportedAndSkippedBeforeAnythingIsAttached)
{
   check_case({"bad values",
               "<field number='38' name='OrderQty' type='INT'>\n"
               "<value enum='abc' range='lower'/>\n"
               "<value enum='99999999999'/>\n"
               "</field>\n"
               "<field number='44' name='Price' type='PRICE'>\n"
               "<value enum='x1.5'/>\n"
               "<value enum='1e999'/>\n"
               "<value enum='nan'/>\n"
               "<value enum='2.5'/>\n"
               "</field>\n"
               "<field number='54' name='Side' type='CHAR'>\n"
               "<value description='no enum' line='900'/>\n"
               "<value enum='1'/>\n"
               "</field>\n",
               {{"enum='abc'", "error: Failed to convert (stoi) value abc in OrderQty"},
                {"99999999999", "error: Failed to convert (stoi) value 99999999999 in OrderQty"},
                {"x1.5", "error: Failed to convert (stod) value x1.5 in Price"},
                {"1e999", "error: Failed to convert (stod) value 1e999 in Price"},
                {"'nan'", "error: Failed to convert (stod) value nan in Price"},
                {"", "test.xml:900: error: field value element missing required attribute (enum)."}},
               6,
               0,
               3,
               [](const FieldsByNumber &fields) {
                  ASSERT_EQ(fields.size(), 3u);
                  EXPECT_EQ(fields.at(38).realm, nullptr); // no realm was made
                  // The unreadable abc carries range='lower'. It must not mark the field as a
                  // range, since no value was kept that could be the bound.
                  EXPECT_EQ(fields.at(38).realm_kind, FieldSpec::dt_set);
                  EXPECT_EQ(printed_values(*fields.at(44).realm), (std::vector<std::string>{"2.5"}));
                  EXPECT_EQ(printed_values(*fields.at(54).realm), (std::vector<std::string>{"'1'"}));
               }});
}

// An empty section is an error in itself, with a return value of 0. The message names the file but
// no line, as there is no element to point at.
TEST_F(LoadFields, NoFieldsAtAllIsAnError)
{
   read("<fix major='4' minor='4'>\n<fields>\n</fields>\n</fix>\n");
   // Works on the root_ that read() has just set, so the order of the two calls matters.
   EXPECT_EQ(load_fields(run, *root_, model_.fields), 0u);
   EXPECT_EQ(error_lines(), (std::vector<std::string>{"error: No fields found in test.xml"}));
   EXPECT_EQ(run.diagnostics.errors, 1u);
   EXPECT_TRUE(model_.fields.empty());
}

} // namespace
} // namespace ZELK
