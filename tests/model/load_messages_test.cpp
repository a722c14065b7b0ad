/*
 * Loads complete schemas and checks which message, header and trailer records are stored, under
 * which key, and what is reported for those refused. A message is accepted if its type is among
 * the values of the MsgType field, and is then stored under that type; the header and trailer are
 * stored under their own names. load_schema returns the number of stored records, so two more than
 * the accepted messages, or 0 if a needed section is missing. Most texts come from schema_text,
 * while those that need a different MsgType field are written out in full.
 */
#include <string>
#include <vector>

#include "model_fixture.hpp"

namespace ZELK {
namespace {

using FT = FieldTrait;
using test::line_of;
using test::schema_text;

class LoadMessages : public test::ModelTest
{
protected:
   /// "test.xml:" + the line of the first text line holding marker + ": " + text.
   static std::string at(const std::string &text, const std::string &marker, const std::string &what)
   {
      return "test.xml:" + std::to_string(line_of(text, marker)) + ": " + what;
   }
};

// Types are matched with their case: 'a' is refused although 'A' is a value, and it gets the same
// error as 'Z', which is no value at all.
TEST_F(LoadMessages, MessageTypesMustBeValuesOfMsgType)
{
   const std::string text(schema_text("<message name='Logon' msgtype='A' msgcat='admin'/>\n"
                                      "<message name='NewOrderSingle' msgtype='D' msgcat='app'/>\n"
                                      "<message name='Unknown' msgtype='Z' msgcat='app'/>\n"
                                      "<message name='Lower' msgtype='a' msgcat='app'/>\n"));
   // Logon, NewOrderSingle, header and trailer are counted; the two refused messages are not.
   EXPECT_EQ(load_schema(text), 4u);
   EXPECT_EQ(error_lines(), (std::vector<std::string>{
                               at(text, "'Unknown'",
                                  "error: Message 'Unknown' does not have corrresponding entry in MsgType field "
                                  "realm. See FAQ for more details."),
                               at(text, "'Lower'",
                                  "error: Message 'Lower' does not have corrresponding entry in MsgType field "
                                  "realm. See FAQ for more details.")}));
   EXPECT_EQ(run.diagnostics.errors, 2u);
   EXPECT_EQ(run.diagnostics.warnings, 0u);
   EXPECT_EQ(model_.messages.size(), 4u);
   EXPECT_EQ(model_.messages.count("Z"), 0u);
   EXPECT_EQ(message("A").name, "Logon");
   EXPECT_EQ(message("D").name, "NewOrderSingle");
   EXPECT_EQ(out_text(), "") << "the group total is verbose only";
}

TEST_F(LoadMessages, CategoryNamesAndRequiredAttributes)
{
   // Four of these ten messages are stored. 'Bad Name' has the type Z, which is no value of
   // MsgType either, yet it gets a single error: the name is tested before the type.
   const std::string text(schema_text("<message name='Logon' msgtype='A' msgcat='Admin' comment='opens'/>\n"
                                      "<message name='Heartbeat' msgtype='0' msgcat='ADMIN'/>\n"
                                      "<message name='NewOrderSingle' msgtype='D' msgcat='app'/>\n"
                                      "<message name='ExecutionReport' msgtype='8' msgcat='administrator'/>\n"
                                      "<message name='NoCategory' msgtype='F'/>\n"
                                      "<message msgtype='F' msgcat='app'/>\n"
                                      "<message name='NoType' msgcat='app'/>\n"
                                      "<message name='Bad Name' msgtype='Z' msgcat='app'/>\n"
                                      "<message name='9Lives' msgtype='G' msgcat='app'/>\n"
                                      "<message name='Second' msgtype='D' msgcat='app'/>\n"));
   EXPECT_EQ(load_schema(text), 6u);
   EXPECT_EQ(error_lines(),
             (std::vector<std::string>{at(text, "NoCategory", "error: Message element missing required attributes"),
                                       at(text, "<message msgtype='F'",
                                          "error: Message element missing required attributes"),
                                       at(text, "NoType", "error: Message element missing required attributes"),
                                       at(text, "Bad Name", "error: 'Bad Name' is not a valid C++ identifier"),
                                       at(text, "9Lives", "error: '9Lives' is not a valid C++ identifier"),
                                       at(text, "'Second'", "error: Could not add message 'Second' (D)")}));
   EXPECT_EQ(run.diagnostics.errors, 6u);
   // The category is compared without regard to case, but as a whole word: 'Admin' and 'ADMIN'
   // make an administrative message, 'administrator' does not.
   EXPECT_TRUE(message("A").is_admin);
   EXPECT_EQ(message("A").comment, "opens");
   EXPECT_TRUE(message("0").is_admin);
   EXPECT_FALSE(message("D").is_admin);
   // The first message of type D stays, and the later one is refused with an error, not merged
   // into it.
   EXPECT_EQ(message("D").name, "NewOrderSingle");
   EXPECT_FALSE(message("8").is_admin);
   // Both elements of type F lack an attribute, so the type stays free although MsgType allows it.
   EXPECT_EQ(model_.messages.count("F"), 0u);
   EXPECT_EQ(model_.messages.count("G"), 0u);
}

TEST_F(LoadMessages, HeaderAndTrailerAreRecordsOfTheirOwn)
{
   // Two header elements, of which the second must be refused because the key is taken. Its line
   // attribute, 77, is the line expected in the error.
   const std::string header("<header comment='standard header'>\n<field name='BeginString' required='Y'/>\n"
                            "<field name='BodyLength' required='Y'/>\n<field name='MsgType' required='Y'/>\n"
                            "<field name='Account' required='Y'/>\n</header>\n"
                            "<header line='77'>\n<field name='Symbol' required='Y'/>\n</header>\n");
   const std::string text(schema_text("<message name='Logon' msgtype='A' msgcat='admin'/>\n", "", "", header));
   // One message with the first header and the trailer; the second header is not counted.
   EXPECT_EQ(load_schema(text), 3u);
   EXPECT_EQ(error_lines(), (std::vector<std::string>{"test.xml:77: error: Could not add message 'header' (header)"}));
   EXPECT_EQ(run.diagnostics.errors, 1u);
   const MessageSpec &head(message("header"));
   EXPECT_EQ(head.name, "header");
   EXPECT_FALSE(head.is_admin);
   EXPECT_EQ(head.comment, "standard header");
   EXPECT_EQ(head.hash, 0u);
   ASSERT_EQ(head.fields.count(), 4);
   // BeginString (8) and BodyLength (9) get framing and preamble, MsgType (35) gets preamble
   // alone. None of the three is marked mandatory despite required='Y', whereas Account (1) shows
   // the ordinary treatment of the same attribute.
   const uint16_t framing((1u << FT::framing) | (1u << FT::preamble) | (1u << FT::has_position));
   EXPECT_EQ(head.fields.find(8)->flags, framing);
   EXPECT_EQ(head.fields.find(9)->flags, framing);
   EXPECT_EQ(head.fields.find(35)->flags, (1u << FT::preamble) | (1u << FT::has_position));
   EXPECT_EQ(head.fields.find(1)->flags, (1u << FT::mandatory) | (1u << FT::has_position));
   EXPECT_EQ(head.fields.find(9)->field_type, FT::ft_Length);
   const MessageSpec &tail(message("trailer"));
   EXPECT_EQ(tail.name, "trailer");
   // Field 10 in the trailer carries the same three bits as 8 and 9 in the header.
   EXPECT_EQ(tail.fields.find(10)->flags, framing);
   EXPECT_TRUE(model_.fields.at(10).used);
   EXPECT_FALSE(model_.fields.at(55).used) << "the second header was not loaded";
}

// The sections are tested in turn and the first one missing ends the load: with both header and
// trailer absent, only the header is reported.
TEST_F(LoadMessages, AMissingSectionEndsTheLoaderWithOneError)
{
   const std::string message_text("<message name='Logon' msgtype='A' msgcat='admin'/>\n");
   // Field 35 is defined here but has no value elements, so there is nothing to match a message
   // type against.
   const std::string no_values("<fix>\n<header/>\n<trailer/>\n<messages>\n" + message_text +
                               "</messages>\n<fields>\n<field number='35' name='MsgType' type='STRING'/>\n"
                               "</fields>\n</fix>\n");
   // Field 35 is absent altogether. Field 34 keeps the list from being empty, which load_fields
   // would report as an error of its own.
   const std::string no_msgtype("<fix>\n<header/>\n<trailer/>\n<messages>\n" + message_text +
                                "</messages>\n<fields>\n<field number='34' name='MsgSeqNum' type='SEQNUM'/>\n"
                                "</fields>\n</fix>\n");
   const struct
   {
      std::string text, line;
   } cases[] = {
      {schema_text(""), "error: No messages found in test.xml"},
      {schema_text(message_text, "", "", ""), "error: No header element found in test.xml"},
      {schema_text(message_text, "", "", "", ""), "error: No header element found in test.xml"},
      {schema_text(message_text, "", "", "<header/>\n", ""), "error: No trailer element found in test.xml"},
      {no_values, "error: Could not locate MsgType realm defintions in 'test.xml'. See FAQ for more details."},
      {no_msgtype, "error: Could not locate MsgType realm defintions in 'test.xml'. See FAQ for more details."},
   };
   for (const auto &c : cases)
   {
      fresh();
      EXPECT_EQ(load_schema(c.text), 0u) << c.line;
      EXPECT_EQ(error_lines(), (std::vector<std::string>{c.line}));
      EXPECT_EQ(run.diagnostics.errors, 1u) << c.line;
      // Nothing is stored until the sections and the values of MsgType have been found, so a
      // failed load leaves no partly filled map behind.
      EXPECT_TRUE(model_.messages.empty()) << c.line;
   }
}

TEST_F(LoadMessages, MsgTypeOfAnotherTypeIsMatchedByTheTextOfItsValues)
{
   // The good types must be stored and the bad ones refused when field 35 has the given type and
   // values.
   struct Case
   {
      const char *type;
      const char *values;
      std::vector<std::string> good, bad;
   };
   // The comparison is by text, not by value. With the INT value 10, '010' and '+10' mean the same
   // number but are refused, and so is '1.50' for the FLOAT value 1.5. A partial match does not
   // count either: 'AB' is not found by the CHAR value 'A', nor 'A' by the value 'AB'.
   const Case cases[] = {
      {"CHAR", "<value enum='A'/>\n<value enum='0'/>\n", {"A", "0"}, {"AB", "B", ""}},
      {"INT", "<value enum='10'/>\n<value enum='-3'/>\n", {"10", "-3"}, {"010", "+10", "x"}},
      {"FLOAT", "<value enum='1.5'/>\n<value enum='2'/>\n", {"1.5", "2"}, {"1.50", "2.0"}},
      {"MULTIPLEVALUESTRING", "<value enum='AB'/>\n", {"AB"}, {"A"}},
   };
   for (const Case &c : cases)
   {
      fresh();
      std::string messages;
      // The messages share one name, which is allowed: only the type has to be unique.
      for (const std::string &type : c.good)
         messages += "<message name='Good' msgtype='" + type + "' msgcat='app'/>\n";
      for (const std::string &type : c.bad)
         messages += "<message name='Bad' msgtype='" + type + "' msgcat='app'/>\n";
      // Empty header and trailer elements are enough to pass the section tests, so the errors
      // counted below come from the message types alone.
      const std::string text("<fix>\n<header/>\n<trailer/>\n<messages>\n" + messages +
                             "</messages>\n<fields>\n<field number='35' name='MsgType' type='" + c.type + "'>\n" +
                             c.values + "</field>\n</fields>\n</fix>\n");
      // For CHAR, two good types plus header and trailer give 4 records, and the three bad types,
      // the empty one included, give one error each.
      EXPECT_EQ(load_schema(text), c.good.size() + 2) << c.type;
      EXPECT_EQ(run.diagnostics.errors, c.bad.size()) << c.type;
      for (const std::string &type : c.good)
         EXPECT_EQ(model_.messages.count(type), 1u) << c.type << " " << type;
   }
}

TEST_F(LoadMessages, GroupCountFieldsComeBeforeThePlainFields)
{
   // The plain field stands before the group and says 'N' where the group says 'Y', so the flags
   // show which of the two was stored.
   const std::string text(schema_text("<message name='NewOrderSingle' msgtype='D' msgcat='app'>\n"
                                      "<field name='NoPartyIDs' required='N'/>\n"
                                      "<group name='NoPartyIDs' required='Y'>\n"
                                      "<field name='PartyID' required='Y'/>\n"
                                      "</group>\n"
                                      "</message>\n"));
   EXPECT_EQ(load_schema(text), 3u);
   // The warning falls on the plain field's line, although that element comes first in the text.
   EXPECT_EQ(error_lines(),
             (std::vector<std::string>{at(text, "<field name='NoPartyIDs'",
                                          "warning: Could not add trait object 'NoPartyIDs' (duplicate ?)")}));
   EXPECT_EQ(run.diagnostics.warnings, 1u);
   EXPECT_EQ(run.diagnostics.errors, 0u);
   const MessageSpec &order(message("D"));
   // One trait remains, and it is the group's. If the plain fields were loaded first, 453 would be
   // an optional field without the is_group bit.
   ASSERT_EQ(order.fields.count(), 1);
   EXPECT_TRUE(order.fields.find(453)->has(FT::is_group));
   EXPECT_TRUE(order.fields.find(453)->has(FT::mandatory));
   ASSERT_EQ(order.groups.count(453), 1u);
}

TEST_F(LoadMessages, VerboseReportsTheRepeatingGroupTotal)
{
   // One group nested in another; the same text is placed in two messages below.
   const std::string group("<group name='NoPartyIDs' required='N'>\n<field name='PartyID' required='N'/>\n"
                           "<group name='NoPartySubIDs' required='N'>\n<field name='PartySubID' required='N'/>\n"
                           "</group>\n</group>\n");
   // The total is written only with this setting on, and it is the only normal output expected.
   run.settings.verbose = true;
   EXPECT_EQ(load_schema(schema_text("<message name='NewOrderSingle' msgtype='D' msgcat='app'>\n" + group +
                                     "</message>\n<message name='ExecutionReport' msgtype='8' msgcat='app'>\n" + group +
                                     "</message>\n")),
             4u);
   // Occurrences are counted, not distinct definitions: two groups in each of two messages give 4,
   // although both messages use identical groups.
   EXPECT_EQ(out_text(), "4 repeating groups defined\n");
   EXPECT_EQ(run.diagnostics.errors + run.diagnostics.warnings, 0u);
}

} // namespace
} // namespace ZELK
