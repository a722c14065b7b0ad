/*
 * Checks the tables that lead from a type name in a schema to the names used in generated code.
 * TypeNameTable turns the schema name into a field type, and TypeClassTable turns that type into a
 * class name and an enumerator name. The tests fix the sizes, the first and last types and a
 * choice of entries, and make sure that the first lookup never ends in a type the second lacks.
 * The tables are only read, so the order of the tests does not matter.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/type_tables.hpp"

namespace ZELK {
namespace {

using FT = FieldTrait;

// The five surplus names are second spellings, such as QTY and QUANTITY for ft_Qty; the set folds
// them together, leaving 35. A new alias raises only the first count, a new type raises both.
TEST(TypeTables, NameTableHoldsFortyNamesForThirtyFiveTypes)
{
   EXPECT_EQ(TypeNameTable.size(), 40u);
   std::set<FT::FieldType> types;
   for (const auto &entry : TypeNameTable)
   {
      EXPECT_NE(entry.second, FT::ft_untyped) << entry.first;
      types.insert(entry.second);
   }
   EXPECT_EQ(types.size(), 35u);
   // The set is sorted by enumerator value, so its two ends are the lowest and highest type in
   // use.
   EXPECT_EQ(*types.begin(), FT::ft_int);
   EXPECT_EQ(*types.rbegin(), FT::ft_Language);
}

TEST(TypeTables, SchemaNames)
{
   const std::pair<const char *, FT::FieldType> cases[] = {
      {"INT", FT::ft_int},
      {"LENGTH", FT::ft_Length},
      {"NUMINGROUP", FT::ft_NumInGroup},
      {"DAYOFMONTH", FT::ft_DayOfMonth},
      {"CHAR", FT::ft_char},
      {"BOOLEAN", FT::ft_Boolean},
      {"FLOAT", FT::ft_float},
      {"QTY", FT::ft_Qty},
      {"QUANTITY", FT::ft_Qty},
      {"PRICEOFFSET", FT::ft_PriceOffset},
      {"PERCENTAGE", FT::ft_Percentage},
      {"STRING", FT::ft_string},
      {"MULTIPLEVALUECHAR", FT::ft_MultipleCharValue},
      {"MULTIPLECHARVALUE", FT::ft_MultipleCharValue},
      {"MULTIPLESTRINGVALUE", FT::ft_MultipleStringValue},
      {"MULTIPLEVALUESTRING", FT::ft_MultipleStringValue},
      {"UTCTIMESTAMP", FT::ft_UTCTimestamp},
      {"UTCTIME", FT::ft_UTCTimeOnly},
      {"UTCTIMEONLY", FT::ft_UTCTimeOnly},
      {"UTCDATE", FT::ft_UTCDateOnly},
      {"UTCDATEONLY", FT::ft_UTCDateOnly},
      {"TZTIMESTAMP", FT::ft_TZTimestamp},
      {"XMLDATA", FT::ft_XMLData},
      {"TENOR", FT::ft_Tenor},
      {"RESERVED100PLUS", FT::ft_Reserved100Plus},
      {"RESERVED1000PLUS", FT::ft_Reserved1000Plus},
      {"RESERVED4000PLUS", FT::ft_Reserved4000Plus},
      {"LANGUAGE", FT::ft_Language},
   };
   for (const auto &c : cases)
   {
      const auto found(TypeNameTable.find(c.first));
      // Stops the test when the name is absent, since the next line dereferences the iterator.
      ASSERT_NE(found, TypeNameTable.end()) << c.first;
      EXPECT_EQ(found->second, c.second) << c.first;
   }
   // Lookup is exact and case matters: "QTY" is a type name, "Qty" is not.
   for (const char *not_a_type : {"Qty", "UTCDATETIME", "TIME", "", "INTEGER", "DATE"})
      EXPECT_EQ(TypeNameTable.count(not_a_type), 0u) << not_a_type;
}

TEST(TypeTables, ClassTableGivesClassAndEnumeratorOfEveryType)
{
   ASSERT_EQ(TypeClassTable.size(), 35u);
   EXPECT_EQ(TypeClassTable.count(FT::ft_untyped), 0u);
   EXPECT_EQ(TypeClassTable.begin()->first, FT::ft_int);
   EXPECT_EQ(TypeClassTable.rbegin()->first, FT::ft_Language);
   // The class name may differ from the enumerator, as with fp_type for ft_float, and may be
   // shared: the three reserved types use zkString just as ft_string does. A class name alone
   // therefore does not identify the type.
   const std::tuple<FT::FieldType, const char *, const char *> cases[] = {
      {FT::ft_int, "int", "ft_int"},
      {FT::ft_NumInGroup, "NumInGroup", "ft_NumInGroup"},
      {FT::ft_char, "char", "ft_char"},
      {FT::ft_float, "fp_type", "ft_float"},
      {FT::ft_Qty, "Qty", "ft_Qty"},
      {FT::ft_Price, "price", "ft_Price"},
      {FT::ft_string, "zkString", "ft_string"},
      {FT::ft_MultipleCharValue, "MultipleCharValue", "ft_MultipleCharValue"},
      {FT::ft_Country, "country", "ft_Country"},
      {FT::ft_Currency, "currency", "ft_Currency"},
      {FT::ft_UTCTimeOnly, "UTCTimeOnly", "ft_UTCTimeOnly"},
      {FT::ft_data, "data", "ft_data"},
      {FT::ft_pattern, "pattern", "ft_pattern"},
      {FT::ft_Reserved100Plus, "zkString", "ft_Reserved100Plus"},
      {FT::ft_Reserved1000Plus, "zkString", "ft_Reserved1000Plus"},
      {FT::ft_Reserved4000Plus, "zkString", "ft_Reserved4000Plus"},
      {FT::ft_Language, "Language", "ft_Language"},
   };
   for (const auto &c : cases)
   {
      const auto &names(TypeClassTable.at(std::get<0>(c)));
      EXPECT_EQ(names.first, std::get<1>(c));
      EXPECT_EQ(names.second, std::get<2>(c));
   }
   // every schema name leads to a type with class names, and the enumerator names are distinct
   std::set<std::string> enumerators;
   for (const auto &entry : TypeClassTable)
      enumerators.insert(entry.second.second);
   EXPECT_EQ(enumerators.size(), 35u);
   // Both tables hold 35 distinct types, so finding each type of the first in the second means
   // that they cover the same set.
   for (const auto &entry : TypeNameTable)
      EXPECT_EQ(TypeClassTable.count(entry.second), 1u) << entry.first;
}

TEST(TypeTables, IdentifierAlphabet)
{
   // The comparison fixes the order too: the first 53 characters, letters and underscore, may
   // start a C++ name, while the ten digits at the end may only follow.
   EXPECT_EQ(identifier_alphabet, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789");
}

} // namespace
} // namespace ZELK
