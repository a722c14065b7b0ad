/*
 * Drives inject_custom_fields on a small FIX schema and checks what it does to the element tree,
 * the two output streams and the run's counters. The fixture writes the schema to a file, reads it
 * back as a tree and injects field text into that tree in place. The tests then query the tree for
 * message references and field definitions. The run, tree and streams are shared within a test, so
 * a case that needs a clean start calls SetUp again before injecting.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "common/run.hpp"
#include "driver/custom_fields.hpp"
#include "engine/xml_element.hpp"
#include "run_streams.hpp"

namespace ZELK {
namespace {

// Only NewOrderSingle starts with a field reference, and ClOrdID is the one definition. Unchanged,
// the schema therefore gives "field:ClOrdID:Y", empty reference lists for the other two messages
// and a definition count of 1.
const char *const schema = R"(<fix major='4' minor='4'>
 <header/>
 <trailer/>
 <messages>
  <message name='NewOrderSingle' msgtype='D' msgcat='app'><field name='ClOrdID' required='Y'/></message>
  <message name='ExecutionReport' msgtype='8' msgcat='app'/>
  <message name='OrderCancelRequest' msgtype='F' msgcat='app'/>
 </messages>
 <fields>
  <field number='11' name='ClOrdID' type='STRING'/>
 </fields>
</fix>
)";

const char *const example_field = "<field number='9999' name='SampleUserField' type='STRING' "
                                  "messages='NewOrderSingle:Y ExecutionReport:Y OrderCancelRequest:N' />";

class CustomFields : public ::testing::Test
{
protected:
   /// A fresh run on the schema.
   void SetUp() override
   {
      // A new Run drops the counters and settings of the case before, which the table-driven tests
      // need because they expect exact counts per case.
      run = ZELK::Run();
      load(schema);
   }

   // Replaces the tree but leaves the run alone, so settings such as verbose survive a second
   // load. A failed ASSERT here returns from load only, not from the test that called it.
   void load(const std::string &text)
   {
      const std::filesystem::path dir(ZKC_TEST_TMP);
      std::filesystem::create_directories(dir);
      // one file per test: the tests may run in parallel
      const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
      const auto path = dir / (std::string("custom_fields.") + info->name() + ".xml");
      // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
      // file before the factory opens it.
      std::ofstream(path) << text;
      // The previous tree is deleted here, so element pointers obtained before a second load must
      // not be used after it.
      root.reset(XmlElement::Factory(path.string()));
      ASSERT_TRUE(root);
      ASSERT_EQ(root->GetErrorCount(), 0);
   }

   /// Injects, returning what went to the error stream.
   std::string inject(const std::string &xfields)
   {
      // Cleared first so that the returned text and out belong to this call alone, even when a
      // test injects twice.
      streams.clear();
      streams.attach(run);
      inject_custom_fields(run, *root, xfields);
      out = streams.out.str();
      return streams.err.str();
   }

   /// The field references of a message: name + ":" + required, joined by blanks.
   std::string references(const std::string &message) const
   {
      const std::string name_attr("name");
      const XmlElement *el = root->find("fix/messages/message", &name_attr, &message);
      // Keeps a message that is absent apart from one that has no fields, which gives an empty
      // string.
      if (!el)
         return "no message";
      std::string result;
      for (const XmlElement *child : *el->GetChildElements())
      {
         // Declared inside the loop so that one child's values cannot carry over to the next.
         std::string name, required;
         child->GetAttr("name", name);
         child->GetAttr("required", required);
         result += (result.empty() ? "" : " ") + child->GetTagName() + ":" + name + ":" + required;
      }
      return result;
   }

   // Counts every definition in the tree: 1 for the bare schema, 2 once one custom field has been
   // added.
   unsigned field_definitions() const
   {
      XmlElement::XmlSet found;
      return static_cast<unsigned>(root->find("fix/fields/field", found));
   }

   ZELK::Run run;
   std::unique_ptr<XmlElement> root;
   zkctest::RunStreams streams;
   std::string out;
};

TEST_F(CustomFields, UsageExampleGoesIntoThreeMessages)
{
   run.settings.verbose = true;
   EXPECT_EQ(inject(example_field), "");
   EXPECT_EQ(references("NewOrderSingle"), "field:ClOrdID:Y field:SampleUserField:Y");
   EXPECT_EQ(references("ExecutionReport"), "field:SampleUserField:Y");
   EXPECT_EQ(references("OrderCancelRequest"), "field:SampleUserField:N");
   // Three messages refer to the new field, yet it is defined once, beside ClOrdID.
   EXPECT_EQ(field_definitions(), 2u);
   const std::string number_attr("number"), number("9999");
   const XmlElement *defined = root->find("fix/fields/field", &number_attr, &number);
   ASSERT_TRUE(defined);
   std::string type;
   EXPECT_TRUE(defined->GetAttr("type", type));
   EXPECT_EQ(type, "STRING");
   EXPECT_EQ(out, "1 candidate custom fields found\n");
   EXPECT_EQ(run.diagnostics.errors + run.diagnostics.warnings, 0u);
}

struct EntryCase
{
   const char *messages;
   const char *warnings; // the error stream
   unsigned warning_count;
   const char *new_order_single, *execution_report;
};

TEST_F(CustomFields, MessageEntries)
{
   const EntryCase cases[] = {
      // a comma becomes part of the next name
      {"NewOrderSingle:Y,ExecutionReport:N", "message: ,ExecutionReport not found for custom specification\n", 1,
       "field:ClOrdID:Y field:X:Y", ""},
      // Yes is taken as Y, the rest matches nothing
      {"NewOrderSingle:Yes", "", 0, "field:ClOrdID:Y field:X:Y", ""},
      // tabs and blanks around names
      {"\tExecutionReport:N   NewOrderSingle:N ", "", 0, "field:ClOrdID:Y field:X:N", "field:X:N"},
      {"Nosuch:Y ExecutionReport:Y", "message: Nosuch not found for custom specification\n", 1, "field:ClOrdID:Y",
       "field:X:Y"},
      {"NewOrderSingle:y", "", 0, "field:ClOrdID:Y", ""},
   };
   for (const EntryCase &c : cases)
   {
      SCOPED_TRACE(c.messages);
      // Without a fresh tree the second case would find number 5000 already taken by the field of
      // the first.
      SetUp();
      const std::string field = std::string("<field number='5000' name='X' type='INT' messages='") + c.messages + "'/>";
      EXPECT_EQ(inject(field), c.warnings);
      EXPECT_EQ(run.diagnostics.warnings, c.warning_count);
      EXPECT_EQ(run.diagnostics.errors, 0u);
      EXPECT_EQ(references("NewOrderSingle"), c.new_order_single);
      EXPECT_EQ(references("ExecutionReport"), c.execution_report);
      // The definition is added in every case, even for NewOrderSingle:y, where no message
      // receives a reference and no warning is given.
      EXPECT_EQ(field_definitions(), 2u);
   }
}

// With nowarn the text is suppressed but the warning still counts, and the field is defined
// although its only message is unknown.
TEST_F(CustomFields, UnknownMessageIsCountedUnderNowarn)
{
   run.diagnostics.nowarn = true;
   EXPECT_EQ(inject("<field number='5000' name='X' type='INT' messages='Nosuch:Y'/>"), "");
   EXPECT_EQ(run.diagnostics.warnings, 1u);
   EXPECT_EQ(field_definitions(), 2u);
}

TEST_F(CustomFields, CandidatesAndDroppedElements)
{
   run.settings.verbose = true;
   // two fields, one without messages (dropped), then trailing blanks: one more, empty, candidate
   EXPECT_EQ(inject(std::string(example_field) + "<field number='5001' name='Y' type='INT'/>   "), "");
   EXPECT_EQ(out, "3 candidate custom fields found\n");
   // ClOrdID and SampleUserField; the candidate without messages adds no definition.
   EXPECT_EQ(field_definitions(), 2u);
   EXPECT_EQ(references("OrderCancelRequest"), "field:SampleUserField:N");
}

TEST_F(CustomFields, NothingWithoutFieldsOrMessages)
{
   run.settings.verbose = true;
   load("<fix major='4' minor='4'><messages><message name='A' msgtype='A' msgcat='app'/></messages></fix>");
   EXPECT_EQ(inject("<field number='1' name='F' type='INT' messages='A:Y'/>"), "");
   // Empty despite verbose: without a fields element, not even the candidate count is reported.
   EXPECT_EQ(out, "");
   // Empty rather than "no message", so A was found and gained nothing.
   EXPECT_EQ(references("A"), "");
   // The opposite gap: fields is present, messages is not, and the definition count stays at 0.
   load("<fix major='4' minor='4'><fields/></fix>");
   EXPECT_EQ(inject("<field number='1' name='F' type='INT' messages='A:Y'/>"), "");
   EXPECT_EQ(out, "");
   EXPECT_EQ(field_definitions(), 0u);
   EXPECT_EQ(run.diagnostics.warnings, 0u);
}

// What the loaders could not take is refused here, at its line of the -F text, with
// nothing added: neither the definition nor its references in the messages.
TEST_F(CustomFields, RefusedFieldsSayWhatIsWrong)
{
   struct Case
   {
      const char *xfields, *err;
   } const cases[] = {
      {"<field number='11' name='X' type='INT' messages='NewOrderSingle:Y'/>",
       "xfields:1: error: field number 11 of X is taken by field ClOrdID\n"},
      {"<field number='5000' name='X' type='FOO' messages='NewOrderSingle:Y'/>",
       "xfields:1: error: Unknown field type: FOO in X\n"},
      {"<group number='5000' name='X' type='INT' messages='NewOrderSingle:Y'/>",
       "xfields:1: error: a custom field must be a field element, not group\n"},
      {"<component name='X' messages='NewOrderSingle:Y'/>",
       "xfields:1: error: a custom field must be a field element, not component\n"},
      {"<field name='X' type='INT' messages='NewOrderSingle:Y'/>",
       "xfields:1: error: custom field missing required attributes (number, name or type)\n"},
      {"<field number='65536' name='X' type='INT' messages='NewOrderSingle:Y'/>",
       "xfields:1: error: field number 65536 of X is outside 1 to 65535\n"},
      {"<field number='5000' name='9X' type='INT' messages='NewOrderSingle:Y'/>",
       "xfields:1: error: '9X' is not a valid C++ identifier\n"},
      {"<field number='5000' name='X' type='INT' messages='NewOrderSingle:Y'/>\n"
       "<field number=' 5000' name='Y' type='INT' messages='NewOrderSingle:Y'/>",
       "xfields:2: error: field number 5000 of Y is taken by field X\n"},
   };
   for (const Case &c : cases)
   {
      SCOPED_TRACE(c.xfields);
      SetUp();
      EXPECT_EQ(inject(c.xfields), c.err);
      EXPECT_EQ(run.diagnostics.errors, 1u);
      const bool first_taken = std::string(c.err).rfind("xfields:2:", 0) == 0;
      EXPECT_EQ(field_definitions(), first_taken ? 2u : 1u);
      EXPECT_EQ(references("NewOrderSingle"), first_taken ? "field:ClOrdID:Y field:X:Y" : "field:ClOrdID:Y");
   }
}

TEST_F(CustomFields, MalformedTextCountsTheReadersErrors)
{
   // The element is never closed, so the text is not well-formed XML.
   const std::string err = inject("<field number='1' name='F' messages='NewOrderSingle:Y'");
   // Only the prefix is compared, leaving the wording of the message free.
   EXPECT_EQ(err.rfind("xfields:1: error: ", 0), 0u) << err;
   EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
   // A lower bound, since the counter may exceed the single line printed.
   EXPECT_GE(run.diagnostics.errors, 1u);
   EXPECT_EQ(field_definitions(), 1u);
   EXPECT_EQ(references("NewOrderSingle"), "field:ClOrdID:Y");
}

} // namespace
} // namespace ZELK
