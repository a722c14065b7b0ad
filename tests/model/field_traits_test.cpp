/*
 * Tests the record kept for one field, the set that holds such records sorted by field number, and
 * the adjustment of framing flags made on that set. A record turns its constructor arguments into
 * bits of one flags word, and the set later changes those bits by field number. The set owns a
 * growing array, so the tests follow its capacity through inserts and check that copies share
 * nothing with their source. The small helpers build records and list the numbers in stored order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/field_trait.hpp"
#include "model/loaders.hpp"

namespace ZELK {
namespace {

uint16_t flags_of(const FieldTrait &trait) { return trait.flags; }

// Position 0 means no position and component 0 means outside a component, so neither sets a bit.
// Each of the next five rows sets a single flag, and the last row combines four.
TEST(FieldTrait, ConstructorSetsFlagsFromItsArguments)
{
   struct Case
   {
      int position;
      bool mandatory, is_group;
      int component;
      bool reserved;
      uint16_t flags;
   };
   // In the last row 0x1d is 1 + 4 + 8 + 16, so position, mandatory, group and component together
   // occupy bits 0, 2, 3 and 4, and the bit of reserved stays clear.
   const Case cases[] = {
      {0, false, false, 0, false, 0},
      {3, false, false, 0, false, 1u << FieldTrait::has_position},
      {0, true, false, 0, false, 1u << FieldTrait::mandatory},
      {0, false, true, 0, false, 1u << FieldTrait::is_group},
      {0, false, false, 2, false, 1u << FieldTrait::in_component},
      {0, false, false, 0, true, 1u << FieldTrait::reserved},
      {7, true, true, 1, false, 0x1d},
   };
   for (const Case &c : cases)
   {
      const FieldTrait trait(55, FieldTrait::ft_string, c.position, c.mandatory, c.is_group, c.component, c.reserved);
      EXPECT_EQ(flags_of(trait), c.flags) << "position " << c.position << " component " << c.component;
      EXPECT_EQ(trait.position, c.position);
      EXPECT_EQ(trait.component_index, c.component);
   }
}

TEST(FieldTrait, KeepsTheLowSixteenBitsOfTheNumber)
{
   // 65536 + 44 is 65580, which needs 17 bits; dropping the top one leaves 44.
   EXPECT_EQ(FieldTrait(65536 + 44, FieldTrait::ft_int, 1, false, false, 0, false).field_number, 44);
}

TEST(FieldTrait, TypeStringOfRealmValues)
{
   // Starts with old content, so that a result for the types without a name would show it if it
   // were left in place.
   std::string text("stale");
   EXPECT_EQ(FieldTrait::get_type_string(FieldTrait::ft_untyped, text), "");
   EXPECT_EQ(FieldTrait::get_type_string(FieldTrait::ft_end, text), "");
   // Each loop runs from the first to the last type of a family and so relies on the enumerators
   // being consecutive. A type added in the wrong place in the enumeration would fail here.
   for (int t = FieldTrait::ft_int; t <= FieldTrait::ft_DayOfMonth; ++t)
      EXPECT_EQ(FieldTrait::get_type_string(static_cast<FieldTrait::FieldType>(t), text), "int") << t;
   for (int t = FieldTrait::ft_char; t <= FieldTrait::ft_Boolean; ++t)
      EXPECT_EQ(FieldTrait::get_type_string(static_cast<FieldTrait::FieldType>(t), text), "char") << t;
   for (int t = FieldTrait::ft_float; t <= FieldTrait::ft_Percentage; ++t)
      EXPECT_EQ(FieldTrait::get_type_string(static_cast<FieldTrait::FieldType>(t), text), "double") << t;
   for (int t = FieldTrait::ft_string; t <= FieldTrait::ft_Language; ++t)
      EXPECT_EQ(FieldTrait::get_type_string(static_cast<FieldTrait::FieldType>(t), text), "char *const") << t;
}

std::vector<unsigned> numbers_of(const FieldTraits &traits)
{
   // Keeps the order of iteration and does not sort, so that a comparison with the result also
   // tests the order of the set.
   std::vector<unsigned> numbers;
   for (const FieldTrait &trait : traits)
      numbers.push_back(trait.field_number);
   return numbers;
}

// With the default position the only flag set is has_position.
FieldTrait trait(unsigned number, int position = 1)
{
   return FieldTrait(number, FieldTrait::ft_int, position, false, false, 0, false);
}

TEST(FieldTraits, KeepsTraitsSortedAndRefusesARepeatedNumber)
{
   FieldTraits traits;
   EXPECT_EQ(traits.count(), 0);
   EXPECT_EQ(traits.find(1), nullptr);
   // Inserted out of order on purpose; iteration must give them in ascending order.
   for (unsigned number : {55u, 1u, 11u, 8u})
      EXPECT_TRUE(traits.insert(trait(number)));
   // Same number but another position, so that an overwrite of the first record could be seen
   // below.
   EXPECT_FALSE(traits.insert(trait(11, 9)));
   EXPECT_EQ(numbers_of(traits), (std::vector<unsigned>{1, 8, 11, 55}));
   ASSERT_NE(traits.find(11), nullptr);
   EXPECT_EQ(traits.find(11)->position, 1) << "a refused insert changes nothing";
   EXPECT_EQ(traits.find(12), nullptr);
}

TEST(FieldTraits, SetsAndClearsOneFlagByNumber)
{
   FieldTraits traits;
   traits.insert(FieldTrait(9, FieldTrait::ft_Length, 2, true, false, 0, false));
   traits.set_flag(9, FieldTrait::framing);
   traits.clear_flag(9, FieldTrait::mandatory);
   // The count of 1 at the end shows that setting a flag on an absent number does not insert it.
   traits.set_flag(10, FieldTrait::framing); // absent: no effect
   EXPECT_TRUE(traits.has_flag(9, FieldTrait::framing));
   EXPECT_FALSE(traits.has_flag(9, FieldTrait::mandatory));
   EXPECT_TRUE(traits.has_flag(9, FieldTrait::has_position));
   EXPECT_FALSE(traits.has_flag(10, FieldTrait::framing));
   EXPECT_EQ(traits.count(), 1);
}

// The reserve is a number of elements for an empty set and a percentage of the size after that,
// with a minimum of one. So 0 gives 30, 30 gives 30 * 30 / 100 = 9, and 2 gives 0, raised to 1.
TEST(FieldTraits, GrowsByItsReserveWhenFull)
{
   EXPECT_EQ(FieldTraits::reserve_for(0, 30), 30u);
   EXPECT_EQ(FieldTraits::reserve_for(30, 30), 9u);
   EXPECT_EQ(FieldTraits::reserve_for(2, 30), 1u);

   FieldTraits traits;
   EXPECT_EQ(traits.capacity(), 30u);
   // The numbers 100 down to 71 are 30 inserts, which fill the first capacity exactly without
   // growing it.
   for (unsigned number = 100; number > 70; --number) // descending: every insert moves the others up
      traits.insert(trait(number));
   EXPECT_EQ(traits.capacity(), 30u);
   // The 31st element makes the set grow by 9, from 30 to 39.
   traits.insert(trait(1));
   EXPECT_EQ(traits.capacity(), 39u);
   // Eight more bring the count to 39, so the set is full again and the next insert has to grow
   // it.
   for (unsigned number = 2; number <= 9; ++number)
      traits.insert(trait(number));
   EXPECT_EQ(traits.count(), 39);
   traits.insert(trait(500));
   // 39 * 30 / 100 is 11 in integer division, and 39 + 11 is 50.
   EXPECT_EQ(traits.capacity(), 50u); // 39 + 39 * 30 / 100
   const std::vector<unsigned> numbers(numbers_of(traits));
   EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
   EXPECT_EQ(numbers.front(), 1u);
   EXPECT_EQ(numbers.back(), 500u);
}

TEST(FieldTraits, ASetWithoutReserveStillGrows)
{
   // Zero percent of any size adds no room, so these inserts succeed only if growing still makes
   // space for at least one element.
   FieldTraits traits(0);
   for (unsigned number = 1; number <= 5; ++number)
      EXPECT_TRUE(traits.insert(trait(number)));
   EXPECT_EQ(numbers_of(traits), (std::vector<unsigned>{1, 2, 3, 4, 5}));
}

TEST(FieldTraits, CopiesAreDeep)
{
   FieldTraits original;
   // 31 elements exceed the first capacity of 30, so the array copied below is one that has
   // already grown.
   for (unsigned number = 1; number <= 31; ++number)
      original.insert(trait(number));
   FieldTraits copy(original);
   EXPECT_EQ(copy.capacity(), original.capacity());
   EXPECT_EQ(numbers_of(copy), numbers_of(original));
   copy.set_flag(5, FieldTrait::mandatory);
   copy.insert(trait(99));
   EXPECT_FALSE(original.has_flag(5, FieldTrait::mandatory));
   EXPECT_EQ(original.find(99), nullptr);

   FieldTraits assigned;
   // The target is not empty, so the assignment has to replace what it holds.
   assigned.insert(trait(7));
   assigned = original;
   EXPECT_EQ(numbers_of(assigned), numbers_of(original));
   assigned = assigned; // self-assignment keeps the set
   EXPECT_EQ(assigned.count(), 31);

   const FieldTraits empty;
   // A copy of an empty set must still be able to take an insert of its own.
   FieldTraits empty_copy(empty);
   EXPECT_TRUE(empty_copy.insert(trait(3)));
   EXPECT_EQ(empty.count(), 0);
}

TEST(FramingFlags, BeginStringBodyLengthCheckSumAndMsgTypeAreNeverMandatory)
{
   struct Case
   {
      unsigned number;
      uint16_t flags; // after the adjustment of a mandatory trait at position 1
   };
   // The records start with has_position and mandatory. The expected words leave mandatory out for
   // 8, 9, 10 and 35, while 34 and 11 keep both bits unchanged.
   const uint16_t base((1u << FieldTrait::has_position));
   // Fields 8, 9 and 10 gain both of these bits, field 35 only preamble.
   const uint16_t framing_bits((1u << FieldTrait::framing) | (1u << FieldTrait::preamble));
   const Case cases[] = {
      {8, static_cast<uint16_t>(base | framing_bits)},
      {9, static_cast<uint16_t>(base | framing_bits)},
      {10, static_cast<uint16_t>(base | framing_bits)},
      {35, static_cast<uint16_t>(base | (1u << FieldTrait::preamble))},
      {34, static_cast<uint16_t>(base | (1u << FieldTrait::mandatory))},
      {11, static_cast<uint16_t>(base | (1u << FieldTrait::mandatory))},
   };
   for (const Case &c : cases)
   {
      FieldTraits traits;
      traits.insert(FieldTrait(c.number, FieldTrait::ft_string, 1, true, false, 0, false));
      adjust_framing_flags(traits, c.number);
      EXPECT_EQ(traits.find(c.number)->flags, c.flags) << c.number;
   }
   FieldTraits empty;
   // The field is absent, and the adjustment must not add it.
   adjust_framing_flags(empty, 9); // nothing to adjust
   EXPECT_EQ(empty.count(), 0);
}

} // namespace
} // namespace ZELK
