/*
 * Checks the C++ text generated for field trait tables, from single rows up to the frame around
 * the traits source. The tests build MessageSpec values by hand, pass them with the fixture's
 * fields and context to a writer over a string stream, and compare the text exactly, spaces
 * included. Row tests go through rows_of(), which cuts the rows out of a message's table. The
 * context is made from run.settings, and options are switched by changing run.settings before or
 * between calls.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "hand_built_model.hpp"

using namespace ZELK;
using namespace ZELK::testing_support;

namespace {

// GoogleTest makes a new fixture object for each test, so fields added, moved away or changed in
// one test do not reach the next.
class TraitsWriter : public WriterTest
{
protected:
   void SetUp() override
   {
      add_field(fields, 1, "Account");
      add_field(fields, 11, "ClOrdID");
      add_field(fields, 35, "MsgType");
      add_field(fields, 38, "OrderQty", FieldTrait::ft_Qty);
      add_field(fields, 54, "Side", FieldTrait::ft_char);
      add_field(fields, 55, "Symbol");
      add_field(fields, 447, "PartyIDSource", FieldTrait::ft_char);
      add_field(fields, 448, "PartyID");
      add_field(fields, 452, "PartyRole", FieldTrait::ft_int);
      add_field(fields, 453, "NoPartyIDs", FieldTrait::ft_NumInGroup);
      add_field(fields, 523, "PartySubID");
      add_field(fields, 802, "NoPartySubIDs", FieldTrait::ft_NumInGroup);
   }

   // Returns the lines between the braces of the table. The first "{" followed by a newline is the
   // table's own, since a row's brace is followed by its number, and "};" ends the table, since a
   // group row closes with "},". The message needs at least one field: without fields nothing is
   // written and there are no braces to find.
   std::string rows_of(const MessageSpec &message)
   {
      std::ostringstream os;
      write_message_traits(os, fields, "D", message, ctx);
      const std::string text(os.str());
      const std::string::size_type begin(text.find("{\n") + 2), end(text.find("};\n"));
      return text.substr(begin, end - begin);
   }

   FieldsByNumber fields;
   // Built once, before the test body runs. Tests that set run.settings.noshared later still
   // expect this context to show the change.
   const GenerationContext ctx{make_context(run.settings)};
};

// The columns are padded to 4, 2, 3 and 3 characters, then come the flags in hex. Padding is a
// minimum, not a limit: 12345 and 1234 are written in full and make the row longer.
TEST_F(TraitsWriter, RowHasFixedWidthsAndTwoDigitLowerCaseFlags)
{
   struct Case
   {
      FieldTrait trait;
      uint16_t flags;
      const char *row;
   } const cases[] = {
      {trait(54, FieldTrait::ft_char, 3), 5, "   {  54, 7,  3,  0,0x05}\n"},
      {trait(38, FieldTrait::ft_Qty, 12, false, 4), 0x1d, "   {  38,10, 12,  4,0x1d}\n"},
      {trait(1, FieldTrait::ft_string, 1), 4, "   {   1,15,  1,  0,0x04}\n"},
      {trait(12345, FieldTrait::ft_string, 1234, false, 1234), 0x7f, "   {12345,15,1234,1234,0x7f}\n"},
   };
   for (const Case &c : cases)
   {
      MessageSpec message("M", false);
      // The cases are const, so a copy takes the flags. Overwriting what trait() set lets the case
      // decide the whole flag column, for example 0x1d.
      FieldTrait t(c.trait);
      t.flags = c.flags;
      message.fields.insert(t);
      EXPECT_EQ(c.row, rows_of(message)) << c.row;
   }
}

// Rows come out by field number, not in the order given: 55 is listed first but written last, and
// its third column keeps the position 1. The fourth argument of trait() shows up as the lowest
// flag bit, so field 11 has 0x05 and the others 0x04.
TEST_F(TraitsWriter, RowsGoFourToALine)
{
   const MessageSpec four(record("M", {trait(55, FieldTrait::ft_string, 1), trait(1, FieldTrait::ft_string, 2),
                                       trait(11, FieldTrait::ft_string, 3, true), trait(38, FieldTrait::ft_Qty, 4)}));
   EXPECT_EQ("   {   1,15,  2,  0,0x04}, {  11,15,  3,  0,0x05}, {  38,10,  4,  0,0x04}, {  55,15,  1,  0,0x04}\n",
             rows_of(four));

   // Field 54 sorts before 55 and becomes the fourth row, which pushes 55 to a second line. The
   // comma stays at the end of the full line.
   MessageSpec five(four);
   five.fields.insert(trait(54, FieldTrait::ft_char, 5, true));
   EXPECT_EQ("   {   1,15,  2,  0,0x04}, {  11,15,  3,  0,0x05}, {  38,10,  4,  0,0x04}, {  54, 7,  5,  0,0x05},\n"
             "   {  55,15,  1,  0,0x04}\n",
             rows_of(five));
}

TEST_F(TraitsWriter, MessageTraitsNameTheClassAndTheTypeKey)
{
   MessageSpec message(
      record("NewOrderSingle", {trait(11, FieldTrait::ft_string, 1, true), trait(55, FieldTrait::ft_string, 2, true)}));
   std::ostringstream os;
   // The type key goes into a string literal, so its quote must come out escaped.
   write_message_traits(os, fields, "D\"?", message, ctx);
   EXPECT_EQ(expand(R"($SEP
const FieldTrait NewOrderSingle::_traits[]
{
   {  11,15,  1,  0,0x05}, {  55,15,  2,  0,0x05}
};
const FieldTrait_Hash_Array NewOrderSingle::_ftha(NewOrderSingle::_traits, NewOrderSingle::_fieldcnt);
const MsgType NewOrderSingle::_msgtype("D\"?");
)"),
             os.str());

   std::ostringstream none;
   // A message without fields gets no table, no hash array and no type constant.
   write_message_traits(none, fields, "0", MessageSpec("Heartbeat", true), ctx);
   EXPECT_EQ("", none.str());
}

// Variants are numbered by hash within one group number: hash 0x10 of group 453 is V1 and 0x20 is
// V2. A definition used once gets no common table but keeps its rank, so V2 appears here without a
// V1. Group 802 starts again at V1.
TEST_F(TraitsWriter, OnlyCommonDefinitionsGetVariantTablesNamedByHashRank)
{
   SharedGroups shared;
   MessageSpec low(record("NoPartyIDs", {trait(448, FieldTrait::ft_string, 2), trait(452, FieldTrait::ft_int, 3),
                                         trait(523, FieldTrait::ft_string, 4)}));
   low.hash = 0x10;
   MessageSpec high(record("NoPartyIDs", {trait(448, FieldTrait::ft_string, 2), trait(452, FieldTrait::ft_int, 3)}));
   high.hash = 0x20;
   MessageSpec sub(record("NoPartySubIDs", {trait(523, FieldTrait::ft_string, 1)}));
   sub.hash = 7;
   // The last argument is the reference count, printed as "refs:" for the definitions that become
   // common.
   share(shared, 453, low, 1);
   share(shared, 453, high, 2);
   share(shared, 802, sub, 3);

   std::ostringstream os;
   write_common_group_traits(os, fields, shared, ctx);
   EXPECT_EQ(expand(R"($SEP
const FieldTrait NoPartyIDsV2_traits[] // refs:2
{
   { 448,15,  2,  0,0x04}, { 452, 1,  3,  0,0x04}
};
const FieldTrait_Hash_Array NoPartyIDsV2_ftha(NoPartyIDsV2_traits, 2);
const MsgType NoPartyIDsV2_msgtype("NoPartyIDsV2");
$SEP
const FieldTrait NoPartySubIDsV1_traits[] // refs:3
{
   { 523,15,  1,  0,0x04}
};
const FieldTrait_Hash_Array NoPartySubIDsV1_ftha(NoPartySubIDsV1_traits, 1);
const MsgType NoPartySubIDsV1_msgtype("NoPartySubIDsV1");
)"),
             os.str());

   // the occurrences: pointers to the common table, or a table of their own
   const MessageSpec parent("NewOrderSingle", false);
   std::ostringstream common, unique;
   // The definition with two references yields pointers and references to the V2 names, so no rows
   // are repeated. The one with a single reference yields its own array, and the scope
   // "Outer::Inner" is put before the parent's name.
   write_group_traits(common, fields, find_shared_definition(shared, 453, 0x20), 453, parent, "", ctx);
   write_group_traits(unique, fields, find_shared_definition(shared, 453, 0x10), 453, parent, "Outer::Inner", ctx);
   EXPECT_EQ(R"(const FieldTrait *NewOrderSingle::NoPartyIDs::_traits(NoPartyIDsV2_traits);
const FieldTrait_Hash_Array& NewOrderSingle::NoPartyIDs::_ftha(NoPartyIDsV2_ftha);
const MsgType& NewOrderSingle::NoPartyIDs::_msgtype(NoPartyIDsV2_msgtype);
)",
             common.str());
   EXPECT_EQ(R"(const FieldTrait Outer::Inner::NewOrderSingle::NoPartyIDs::_traits[]
{
   { 448,15,  2,  0,0x04}, { 452, 1,  3,  0,0x04}, { 523,15,  4,  0,0x04}
};
const FieldTrait_Hash_Array 
   Outer::Inner::NewOrderSingle::NoPartyIDs::_ftha(Outer::Inner::NewOrderSingle::NoPartyIDs::_traits, NoPartyIDs::_fieldcnt);
const MsgType Outer::Inner::NewOrderSingle::NoPartyIDs::_msgtype("NoPartyIDs");
)",
             unique.str());
}

// With noshared a group row stays open after its flags and continues with the nested group's
// traits and count. The next row then starts a new line even if the current one is not full: 453
// is second on its line, yet 802 does not follow it there.
TEST_F(TraitsWriter, NosharedGroupRowContinuesAndRestartsTheLine)
{
   run.settings.noshared = true;
   const MessageSpec message(
      record("M", {trait(1, FieldTrait::ft_string, 1), trait(11, FieldTrait::ft_string, 2), group_trait(453, 3, true),
                   trait(38, FieldTrait::ft_Qty, 4), trait(54, FieldTrait::ft_char, 5),
                   trait(55, FieldTrait::ft_string, 6), group_trait(802, 7), trait(1000, FieldTrait::ft_string, 8)}));
   add_field(fields, 1000, "Extra");
   EXPECT_EQ("   {   1,15,  1,  0,0x04}, {  11,15,  2,  0,0x04}, {  38,10,  4,  0,0x04}, {  54, 7,  5,  0,0x04},\n"
             "   {  55,15,  6,  0,0x04}, { 453, 1,  3,  0,0x0d, \n"
             "      NoPartyIDs::get_traits(), NoPartyIDs::get_fieldcnt()\n"
             "   },\n"
             "   { 802, 1,  7,  0,0x0c, \n"
             "      NoPartySubIDs::get_traits(), NoPartySubIDs::get_fieldcnt()\n"
             "   },\n"
             "   {1000,15,  8,  0,0x04}\n",
             rows_of(message));

   run.settings.noshared = false; // without the option a group row is a plain row
   EXPECT_EQ("   {   1,15,  1,  0,0x04}, {  11,15,  2,  0,0x04}, {  38,10,  4,  0,0x04}, {  54, 7,  5,  0,0x04},\n"
             "   {  55,15,  6,  0,0x04}, { 453, 1,  3,  0,0x0d}, { 802, 1,  7,  0,0x0c}, {1000,15,  8,  0,0x04}\n",
             rows_of(message));
}

std::string preamble_of(const GenerationContext &ctx, const std::string &name, bool header, bool with_time)
{
   std::ostringstream os;
   write_file_preamble(os, ctx, name, header, with_time);
   return os.str();
}

std::string engine_includes(const GenerationContext &ctx)
{
   std::ostringstream os;
   write_engine_includes(os, ctx);
   return os.str();
}

// The expected head is put together from the same helper writers, so this test checks which parts
// appear and in what order, not the wording of the preamble or the engine includes.
TEST_F(TraitsWriter, OpeningHoldsCommonTraitsOrTheNosharedNoticeAndClosingEndsBothNamespaces)
{
   SchemaModel model;
   // The model takes over the fixture's map, so fields must not be used again in this test.
   model.fields = std::move(fields);
   MessageSpec group(record("NoPartyIDs", {trait(448, FieldTrait::ft_string, 2)}));
   group.hash = 0xabc;
   share(model.shared_groups, 453, group, 2);
   const std::string head(preamble_of(ctx, "Dorir_traits.cpp", false, true) + fixed_text(cs_generated_includes) + "\n" +
                          engine_includes(ctx) + expand(R"(#include "Dorir_types.hpp"
#include "Dorir_router.hpp"
#include "Dorir_classes.hpp"
$SEP
namespace ZELK {
namespace FIX4400 {

$SEP
)"));

   std::ostringstream os;
   {
      // The closing namespace lines are written when the frame is destroyed. The inner block
      // forces that before os.str() is read, while the stream still exists.
      const BlockStack frame(open_traits_source(os, model, ctx));
   }
   EXPECT_EQ(masked(head + expand(R"(// Common group traits
namespace {
$SEP
const FieldTrait NoPartyIDsV1_traits[] // refs:2
{
   { 448,15,  2,  0,0x04}
};
const FieldTrait_Hash_Array NoPartyIDsV1_ftha(NoPartyIDsV1_traits, 1);
const MsgType NoPartyIDsV1_msgtype("NoPartyIDsV1");
} // namespace

$SEP
// Message traits

} // namespace FIX4400
} // namespace ZELK
)")),
             masked(os.str()));

   // The model still holds the shared group, but now a notice takes the place of its table and of
   // the unnamed namespace around it.
   run.settings.noshared = true;
   std::ostringstream noshared;
   {
      const BlockStack frame(open_traits_source(noshared, model, ctx));
   }
   EXPECT_EQ(masked(head + expand(R"(//
// Shared groups disabled (--noshared). Static traits are now exposed.
//
$SEP
// Message traits

} // namespace FIX4400
} // namespace ZELK
)")),
             masked(noshared.str()));
}

} // namespace
