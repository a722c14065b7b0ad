/*
 * Follows enumerated field values from schema text to printed C++ literal. create_realm_object
 * turns a text and a field type into a value, RealmValues::add puts it in order and refuses
 * equals, and printed_values and descriptions read the result back. Further tests cover text
 * placed in generated comments, and how field and message specs hand over or copy what they own.
 * Each test builds its own values, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/cpp_literal.hpp"
#include "model/model.hpp"
#include "model_fixture.hpp"

namespace ZELK {
namespace {

using FT = FieldTrait;
using test::descriptions;
using test::printed_values;

// Dereferences the value, so a null result has to be ruled out first.
std::string printed(const RealmObject *value)
{
   std::ostringstream os;
   os << *value;
   return os.str();
}

TEST(RealmObjects, ClassFollowsTheFieldType)
{
   struct Case
   {
      FT::FieldType type;
      const char *text;
      const char *printed;
   };
   // Numbers are read as a prefix: the blank before 42 is skipped and "-7x" stops at the x, giving
   // -7. A char type keeps the first character, so "Bx" gives 'B' and empty text gives the null
   // character.
   const Case cases[] = {
      {FT::ft_int, " 42", "42"},           {FT::ft_int, "-2147483648", "-2147483648"},
      {FT::ft_float, "1e-7", "1e-07"},     {FT::ft_DayOfMonth, "-7x", "-7"},
      {FT::ft_char, "Bx", "'B'"},          {FT::ft_Boolean, "Y", "'Y'"},
      {FT::ft_char, "", "'\\000'"},        {FT::ft_float, "1.5", "1.5"},
      {FT::ft_Percentage, "0.25", "0.25"}, {FT::ft_string, "A\"b", "\"A\\\"b\""},
      {FT::ft_Language, "en", "\"en\""},   {FT::ft_MultipleStringValue, "a\\b", "\"a\\\\b\""},
   };
   for (const Case &c : cases)
   {
      std::unique_ptr<RealmObject> value(create_realm_object(c.text, c.type, true));
      ASSERT_TRUE(value) << c.text;
      EXPECT_TRUE(value->range_bound);
      EXPECT_EQ(printed(value.get()), c.printed) << c.text;
      EXPECT_EQ(value->literal(), c.printed) << c.text;
   }
   // The two enumerators that stand for no real type give null rather than an exception, so
   // callers have to check the pointer.
   EXPECT_EQ(create_realm_object("1", FT::ft_untyped, false), nullptr);
   EXPECT_EQ(create_realm_object("1", FT::ft_end, false), nullptr);
   std::unique_ptr<RealmObject> empty_char(create_realm_object("", FT::ft_char, false));
   // The cast holds because ft_char creates a CharRealm.
   EXPECT_EQ(static_cast<CharRealm *>(empty_char.get())->value, '\0');
}

TEST(RealmObjects, UnconvertibleNumbersThrowToTheCaller)
{
   // The exception type tells the failures apart: invalid_argument when no number starts the text,
   // out_of_range when the number does not fit, as 99999999999 does not fit a 32-bit int.
   EXPECT_THROW(create_realm_object("abc", FT::ft_int, false), std::invalid_argument);
   EXPECT_THROW(create_realm_object("99999999999", FT::ft_SeqNum, false), std::out_of_range);
   EXPECT_THROW(create_realm_object("x1", FT::ft_Price, false), std::invalid_argument);
   EXPECT_THROW(create_realm_object("1e999", FT::ft_float, false), std::out_of_range);
   // The standard conversions accept these spellings, so they have to be refused separately. A NaN
   // compares false with every number and would upset the ordering of a realm.
   for (const char *not_finite : {"nan", "NAN(1)", "inf", "-Infinity"})
      EXPECT_THROW(create_realm_object(not_finite, FT::ft_Amt, false), std::invalid_argument) << not_finite;
   RealmValues realm;
   // A null from create_realm_object can be passed straight on: add refuses it and the realm stays
   // empty.
   EXPECT_FALSE(realm.add(nullptr, "nothing"));
   EXPECT_TRUE(realm.empty());
}

/// A realm filled with the texts in the given order, all of one type.
std::unique_ptr<RealmValues> realm_of(FT::FieldType type, const std::vector<std::string> &texts)
{
   // The result of add is ignored here, so a repeated text would silently give a shorter realm.
   std::unique_ptr<RealmValues> realm(new RealmValues);
   for (const std::string &text : texts)
      realm->add(create_realm_object(text, type, false), "d" + text);
   return realm;
}

TEST(RealmValues, OrderByValueNotByDocument)
{
   struct Case
   {
      FT::FieldType type;
      std::vector<std::string> texts;
      std::vector<std::string> printed;
   };
   // The same two texts sort differently by type: as integers 9 comes before 10, as strings "10"
   // comes before "9" because the character 1 is lower than 9.
   const Case cases[] = {
      {FT::ft_char, {"B", "A", "C"}, {"'A'", "'B'", "'C'"}},
      {FT::ft_int, {"10", "9"}, {"9", "10"}},
      {FT::ft_string, {"10", "9"}, {"\"10\"", "\"9\""}},
      {FT::ft_Qty, {"2.5", "-1", "10"}, {"-1", "2.5", "10"}},
   };
   for (const Case &c : cases)
      EXPECT_EQ(printed_values(*realm_of(c.type, c.texts)), c.printed) << c.type;
}

TEST(RealmValues, AnEqualValueIsDroppedAndTheFirstDescriptionStays)
{
   RealmValues realm;
   EXPECT_TRUE(realm.add(create_realm_object("B", FT::ft_string, false), "first B"));
   EXPECT_TRUE(realm.add(create_realm_object("A", FT::ft_string, false), "A"));
   EXPECT_FALSE(realm.add(create_realm_object("B", FT::ft_string, false), "second B"));
   EXPECT_EQ(printed_values(realm), (std::vector<std::string>{"\"A\"", "\"B\""}));
   EXPECT_EQ(descriptions(realm), (std::vector<std::string>{"A", "first B"}));

   RealmValues numbers; // "07" and "7" are the same integer
   EXPECT_TRUE(numbers.add(create_realm_object("7", FT::ft_int, false), "seven"));
   EXPECT_FALSE(numbers.add(create_realm_object("07", FT::ft_int, false), "oh seven"));
   EXPECT_EQ(descriptions(numbers), (std::vector<std::string>{"seven"}));
}

TEST(RealmValues, PrintingEscapesWhatCannotStandInALiteral)
{
   // The fourth text is two question marks and an equals sign; the backslash only keeps a trigraph
   // out of this source. The printed literal needs the same break, or a compiler that honours
   // trigraphs would read it as #.
   const std::vector<std::string> texts{"say \"hi\"", "back\\slash", "tab\there", "?\?=", "line\nbreak"};
   // The expected list is in character order, not input order: the question mark sorts before the
   // letters.
   EXPECT_EQ(printed_values(*realm_of(FT::ft_string, texts)),
             (std::vector<std::string>{"\"?\\?=\"", "\"back\\\\slash\"", "\"line\\nbreak\"", "\"say \\\"hi\\\"\"",
                                       "\"tab\\there\""}));
   EXPECT_EQ(printed_values(*realm_of(FT::ft_char, {"'", "\\"})), (std::vector<std::string>{"'\\''", "'\\\\'"}));
}

TEST(CommentText, NothingCanContinueTheCommentOntoTheNextLine)
{
   const struct
   {
      const char *text, *expected;
   } cases[] = {
      {"two\nlines\r", "two lines "},
      {"back\\slash", "back/slash"},
      {"ends in ?\?/", "ends in ?? /"},
      {"ends in ?\?\\", "ends in ?? /"},
      {"?\?= and ?/ stay", "?\?= and ?/ stay"},
      {"?\?/", "?? /"},
      {"/?\? plain text/ stays", "/?? plain text/ stays"},
   };
   for (const auto &c : cases)
      EXPECT_EQ(comment_text(c.text), c.expected) << c.text;
}

TEST(FieldSpec, OwnsItsRealmAndMovesIt)
{
   FieldSpec field("Side", FT::ft_char);
   EXPECT_EQ(field.realm_kind, FieldSpec::dt_set);
   EXPECT_FALSE(field.used);
   EXPECT_EQ(field.realm_index, 0u);
   // release() makes the field the only owner; with get() the temporary would delete the realm as
   // well.
   field.realm.reset(realm_of(FT::ft_char, {"1", "2"}).release());
   FieldsByNumber fields;
   // The field is moved from here and not read again; its realm is now reached through the map.
   fields.emplace(54, std::move(field));
   EXPECT_EQ(printed_values(*fields.at(54).realm), (std::vector<std::string>{"'1'", "'2'"}));
   fields.at(54).set_used();
   EXPECT_TRUE(fields.at(54).used);
}

TEST(MessageSpec, CopiesAreDeep)
{
   MessageSpec original("NewOrderSingle", false);
   original.fields.insert(FieldTrait(11, FT::ft_string, 1, true, false, 0, false));
   // The reference points at the group inside the map, so the insert below changes original
   // itself.
   MessageSpec &group(original.groups.try_emplace(453, "NoPartyIDs", false).first->second);
   group.fields.insert(FieldTrait(448, FT::ft_string, 1, false, false, 0, false));
   original.comment = "orders";

   MessageSpec copy(original);
   // The copy is changed at both levels, message and nested group. Had either been shared, the
   // counts of original would rise from 1 to 2.
   copy.fields.insert(FieldTrait(55, FT::ft_string, 2, false, false, 0, false));
   copy.groups.at(453).fields.insert(FieldTrait(447, FT::ft_char, 2, false, false, 0, false));
   EXPECT_EQ(original.fields.count(), 1);
   EXPECT_EQ(original.groups.at(453).fields.count(), 1);
   EXPECT_EQ(copy.fields.count(), 2);
   EXPECT_EQ(copy.comment, "orders");
   EXPECT_EQ(copy.fields.capacity(), original.fields.capacity());
   EXPECT_EQ(copy.share_count, 0u);
   EXPECT_EQ(copy.hash, 0u);
}

} // namespace
} // namespace ZELK
