/*
 * Checks how group definitions shared between messages are renumbered and looked up, using small
 * models built by hand. Definitions enter a SharedGroups through share(), which stores a copy
 * under the group's number and hash. renumber_positions() and number_variants() then change the
 * containers in place, and the tests read the results back from them. Later changes to the
 * original group do not reach the stored copy.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hand_built_model.hpp"

using namespace ZELK;
using namespace ZELK::testing_support;

namespace {

using GroupSharing = WriterTest;

/// (field number, position) of each trait, in field list order.
std::vector<std::pair<unsigned, int>> positions(const MessageSpec &record)
{
   std::vector<std::pair<unsigned, int>> result;
   for (const FieldTrait &t : record.fields)
      result.emplace_back(t.field_number, t.position);
   return result;
}

using Positions = std::vector<std::pair<unsigned, int>>;

// Positions become 1, 2, 3 in the order of the old ones, closing the gaps: 4, 7, 12 for fields 55,
// 1, 11 turn into 1, 2, 3. In the second message 58 and 112 share position 9, so the lower number
// comes first.
TEST_F(GroupSharing, MessagesAreRenumberedInDocumentOrder)
{
   MessagesByType messages;
   messages.emplace("D",
                    record("NewOrderSingle", {trait(55, FieldTrait::ft_string, 4), trait(1, FieldTrait::ft_string, 7),
                                              trait(11, FieldTrait::ft_string, 12)}));
   // equal positions keep their field-number order
   messages.emplace("0", record("Heartbeat", {trait(112, FieldTrait::ft_string, 9), trait(58, FieldTrait::ft_string, 9),
                                              trait(7, FieldTrait::ft_string, 20)}));
   SharedGroups shared;
   renumber_positions(messages, shared);
   EXPECT_EQ((Positions{{1, 2}, {11, 3}, {55, 1}}), positions(messages.at("D")));
   EXPECT_EQ((Positions{{7, 3}, {58, 1}, {112, 2}}), positions(messages.at("0")));
}

TEST_F(GroupSharing, OnlyRecordsNestedInDefinitionsAreRenumbered)
{
   MessageSpec deepest(record("NoC", {trait(30, FieldTrait::ft_string, 8), trait(20, FieldTrait::ft_string, 9)}));
   MessageSpec middle(record("NoB", {trait(40, FieldTrait::ft_string, 6), group_trait(300, 5)}));
   middle.groups.emplace(300, deepest);
   MessageSpec definition(record("NoA", {trait(60, FieldTrait::ft_string, 3), group_trait(200, 2)}));
   definition.groups.emplace(200, middle);
   // The hash is the key under which share() stores the copy, and shared.at(100).at(1) below reads
   // it back.
   definition.hash = 1;

   MessagesByType messages;
   // The message carries its own copy of the definition as group 100, apart from the one in
   // shared, so the effect on both can be told apart.
   MessageSpec message(record("M", {group_trait(100, 5)}));
   message.groups.emplace(100, definition);
   messages.emplace("M", message);
   SharedGroups shared;
   share(shared, 100, definition, 2);

   renumber_positions(messages, shared);
   const MessageSpec &stored(shared.at(100).at(1));
   EXPECT_EQ((Positions{{60, 3}, {200, 2}}), positions(stored));                              // the definition itself
   EXPECT_EQ((Positions{{40, 2}, {300, 1}}), positions(stored.groups.at(200)));               // nested: renumbered
   EXPECT_EQ((Positions{{20, 2}, {30, 1}}), positions(stored.groups.at(200).groups.at(300))); // to any depth
   EXPECT_EQ((Positions{{100, 1}}), positions(messages.at("M")));
   EXPECT_EQ((Positions{{60, 3}, {200, 2}}), positions(messages.at("M").groups.at(100))); // the message's own groups
   // Still 6 and 5, although the same record inside the stored definition has become 2 and 1.
   EXPECT_EQ((Positions{{40, 6}, {300, 5}}), positions(messages.at("M").groups.at(100).groups.at(200)));
}

TEST_F(GroupSharing, DefinitionIsFoundWithItsRankByHash)
{
   SharedGroups shared;
   // Stored out of order on purpose, as ranks follow the ascending hash: 0x10 is 1, 0x7fffffff is
   // 2 and 0x90000000 is 3. A signed comparison would make the last one negative and put it first.
   for (uint32_t hash : {0x90000000u, 0x10u, 0x7fffffffu})
   {
      MessageSpec group("NoPartyIDs", false);
      group.hash = hash;
      share(shared, 453, group, hash == 0x10u ? 1 : 2);
   }
   // The last two cases miss in different ways: a known group with an unknown hash, and an unknown
   // group.
   struct Case
   {
      unsigned group;
      uint32_t hash;
      unsigned variant; // 0: not found
   } const cases[] = {{453, 0x10, 1}, {453, 0x7fffffff, 2}, {453, 0x90000000u, 3}, {453, 0x11, 0}, {454, 0x10, 0}};
   for (bool numbered : {false, true}) // counted, then read from the numbered definitions
   {
      if (numbered)
         number_variants(shared);
      for (const Case &c : cases)
      {
         const SharedDefinition found(find_shared_definition(shared, c.group, c.hash));
         if (c.variant == 0)
            EXPECT_EQ(nullptr, found.definition) << c.group << ' ' << c.hash;
         else
         {
            ASSERT_NE(nullptr, found.definition);
            // Comparing addresses proves that the lookup hands out the stored definition itself
            // and not a copy.
            EXPECT_EQ(&shared.at(c.group).at(c.hash), found.definition);
            EXPECT_EQ(c.variant, found.variant) << c.hash << (numbered ? " numbered" : "");
            // Before number_variants() the definition still holds 0, so the rank returned in the
            // first pass must have been counted by the lookup.
            EXPECT_EQ(numbered ? c.variant : 0u, found.definition->variant);
         }
      }
   }
   // The definition with hash 0x10 was shared with a count of 1 and is not common; the one with a
   // count of 2 is.
   EXPECT_FALSE(is_common(shared.at(453).at(0x10)));
   EXPECT_TRUE(is_common(shared.at(453).at(0x90000000u)));
}

} // namespace
