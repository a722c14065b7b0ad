// The names zkc-import makes and reads: constant-style descriptions, and the
// type names it takes for zkc's own.

#include <gtest/gtest.h>

#include <string>

#include "import/schema/enum_description.hpp"
#include "import/schema/type_names.hpp"
#include "import/schema/value_text.hpp"
#include "model/type_tables.hpp"

namespace {

using namespace ZELK;

// Calls the naming and value functions directly, without running a program or touching a file.
// Tables of inputs and results cover the descriptions made from symbolic names, the type names
// that are known or read as another, and the check of a value's text against its field's type. A
// failed row prints its input and the loop goes on, so one run shows every wrong row.
TEST(Names, symbolic_names_become_constants_in_the_dictionaries_style)
{
   const struct
   {
      // The type matters as well as the symbol: Y becomes YES for a BOOLEAN whatever its symbol
      // says, but under CHAR the symbol decides.
      const char *type, *value, *symbol, *description;
   } cases[] = {
      {"CHAR", "1", "Buy", "BUY"},
      {"CHAR", "3", "BuyMinus", "BUY_MINUS"},
      {"CHAR", "6", "GTCOrder", "GTC_ORDER"},  // a run of capitals ends before a word
      {"STRING", "FIX.4.4", "FIX44", "FIX44"}, // digits stay with their word
      {"INT", "1", "Day1Plus", "DAY1_PLUS"},
      {"STRING", "x", "ISIN", "ISIN"},
      {"BOOLEAN", "Y", "PossibleDuplicate", "YES"}, // a Boolean's Y and N
      {"BOOLEAN", "N", "OriginalTransmission", "NO"},
      {"CHAR", "Y", "Yes_Please", "YES_PLEASE"}, // not a Boolean: its own name
      {"STRING", "Z", "", "Z"},                  // no symbolic name: the value
   };
   for (const auto &c : cases)
      EXPECT_EQ(enum_description(c.type, c.value, c.symbol), c.description) << c.symbol;
}

TEST(Names, the_forty_type_names_are_zkcs)
{
   for (const auto &entry : TypeNameTable)
      EXPECT_TRUE(is_zkc_type(entry.first)) << entry.first;
   for (const char *read_instead : {"TIME", "DATE", "XID", "XIDREF", "LOCALMKTTIME"})
   {
      EXPECT_FALSE(is_zkc_type(read_instead));
      // An assertion, so that a null pointer is not passed on to is_zkc_type in the next line.
      ASSERT_NE(type_read_instead(read_instead), nullptr);
      EXPECT_TRUE(is_zkc_type(type_read_instead(read_instead)));
   }
   // The key has no blanks or tabs around it and is in capitals, so spellings that differ only in
   // these give the same key.
   EXPECT_EQ(type_key(" utcTimestamp\t"), "UTCTIMESTAMP");
}

TEST(Names, a_value_is_held_as_written_by_its_fields_type_or_says_why_not)
{
   const struct
   {
      const char *type;
      // A std::string, unlike its neighbours, because one row builds its text: 1 and 400 zeros,
      // far above the largest double of about 1.8e308.
      std::string text;
      const char *fault;
   } cases[] = {
      {"INT", "-2147483648", ""},
      {"INT", "2147483647", ""},
      {"NUMINGROUP", "007", ""},
      {"INT", "2147483648", "is an integer out of range (-2147483648 to 2147483647)"},
      {"SEQNUM", "-2147483649", "is an integer out of range (-2147483648 to 2147483647)"},
      {"INT", "12abc", "is no integer"}, // zkc would read 12
      {"INT", "+5", "is no integer"},
      {"INT", " 5", "is no integer"},
      {"INT", "-", "is no integer"},
      {"INT", "", "is no integer"},
      {"FLOAT", "-0.5", ""},
      {"PRICE", ".5", ""},
      {"QTY", "5.", ""},
      {"AMT", "1.2.3", "is no decimal number"},
      {"FLOAT", "1e5", "is no decimal number"},
      {"FLOAT", "nan", "is no decimal number"},
      {"PERCENTAGE", ".", "is no decimal number"},
      {"FLOAT", "1" + std::string(400, '0'), "is a decimal number out of range"},
      {"CHAR", "A", ""},
      {"BOOLEAN", "Y", ""},
      {"CHAR", "AB", "is not one character"}, // zkc would read A
      {"CHAR", "\xc3\xa9", "is not one character"},
      {"CHAR", "", "is not one character"},
      {"STRING", "anything at all", ""},
      {"MULTIPLECHARVALUE", "A B", ""},
      {"NOSUCHTYPE", "x", ""},
   };
   // An empty fault means that the value can be held. The integer rows stand on both sides of the
   // 32-bit limits: 2147483647 passes and 2147483648 does not. For CHAR the length is in bytes, so
   // the two bytes C3 A9 are refused although they are one letter in UTF-8. An unknown type gives
   // no fault.
   for (const auto &c : cases)
      EXPECT_EQ(value_text_fault(c.type, c.text), c.fault) << c.type << " '" << c.text << "'";
}

} // namespace
