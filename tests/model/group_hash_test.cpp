/*
 * Tests how repeating groups are hashed and how equal ones come to share one definition. A hash is
 * mixed from field numbers in ascending order and then from the hashes of nested groups. Loading a
 * schema files each group under its field number and then under its hash, counts its uses, and
 * leaves the hash in the message's own copy as the key to the shared definition. With noshared
 * set, a counter kept in the run replaces the hash, so no two groups meet.
 */
#include <string>
#include <vector>

#include "model_fixture.hpp"

namespace ZELK {
namespace {

using FT = FieldTrait;
using test::schema_text;

TEST(HashMix, HandComputedValues)
{
   struct Case
   {
      uint32_t h, v, mixed;
   };
   // The first row shows the constant mixed in on its own. For 0x80000000 both left shifts drop
   // the top bit and a right shift by two leaves 0x20000000; mixing that with the value itself,
   // the constant and 0x10 gives 0x20001811.
   const Case cases[] = {
      {0, 0, 0x80001801u},
      {0, 1, 0x80001800u},
      {1, 0, 0x80003820u},              // 1 ^ 1<<5 ^ 1<<13 ^ 0x80001801
      {0x80000000u, 0x10, 0x20001811u}, // shifts are logical; bits shifted out are lost
      {0xdeadbeefu, 453, 0x0b6cf570u},
   };
   for (const Case &c : cases)
      EXPECT_EQ(hash_mix(c.h, c.v), c.mixed) << std::hex << c.h << " " << c.v;
}

// Positions follow the order given, so the same numbers in another order make records that differ
// in position only. The set sorts them by number, whatever the order.
MessageSpec group_of(const std::vector<unsigned> &numbers)
{
   MessageSpec group("NoPartyIDs", false);
   int position(0);
   for (unsigned number : numbers)
      group.fields.insert(FieldTrait(number, FT::ft_string, ++position, false, false, 0, false));
   return group;
}

class GroupHash : public test::ModelTest
{
};

TEST_F(GroupHash, CoversFieldNumbersAndNestingOnly)
{
   // Zero is the starting value, left as it is when there is nothing to mix in.
   EXPECT_EQ(group_hash(run, MessageSpec("empty", false)), 0u);
   const uint32_t parties(0x535dee61u); // fields 447, 448, 452
   EXPECT_EQ(group_hash(run, group_of({447, 448, 452})), parties);
   EXPECT_EQ(group_hash(run, group_of({452, 448, 447})), parties) << "field order does not count";
   // Another flag and another name must leave the hash alone, or groups that differ only in
   // required fields would not be shared.
   MessageSpec flagged(group_of({447, 448, 452}));
   flagged.fields.set_flag(448, FT::mandatory);
   flagged.name = "Other";
   EXPECT_EQ(group_hash(run, flagged), parties);
   EXPECT_EQ(group_hash(run, group_of({447, 448, 452, 523})), 0x11fb63d3u);

   MessageSpec nested(group_of({447, 448, 452}));
   nested.groups.emplace(802, group_of({523}));
   // The inner group hashes to hash_mix(0, 523), and that result is mixed in after the outer
   // fields. The key 802 does not count here, because no record with that number was put among the
   // fields.
   EXPECT_EQ(group_hash(run, nested), hash_mix(parties, hash_mix(0, 523)));
   EXPECT_NE(group_hash(run, nested), parties);
}

TEST_F(GroupHash, NosharedTakesTheNextCounterValue)
{
   run.settings.noshared = true;
   MessageSpec nested(group_of({447}));
   nested.groups.emplace(802, group_of({523}));
   // Each call takes one value, although the group has another nested in it, and the same group
   // gets a new value the next time.
   EXPECT_EQ(group_hash(run, nested), 1u);
   EXPECT_EQ(group_hash(run, nested), 2u);
   EXPECT_EQ(group_hash(run, MessageSpec("empty", false)), 3u);
   // The counter belongs to the run, so a new run starts at 1 again.
   ZELK::Run next; // each run counts afresh
   next.settings.noshared = true;
   EXPECT_EQ(group_hash(next, nested), 1u);
}

/// Group 453 identical in two messages (fields in another order and with other
/// flags in the second) and with one extra field in a third.
std::string sharing_schema()
{
   // The first two groups hold 447, 448 and 452, and the third adds 523. These are the sets hashed
   // in the test above, so the same two constants are expected from the loaded schema.
   return schema_text("<message name='NewOrderSingle' msgtype='D' msgcat='app'>\n"
                      "<field name='ClOrdID' required='Y'/>\n"
                      "<group name='NoPartyIDs' required='N'>\n"
                      "<field name='PartyID' required='N'/>\n<field name='PartyIDSource' required='N'/>\n"
                      "<field name='PartyRole' required='N'/>\n</group>\n"
                      "</message>\n"
                      "<message name='OrderCancelRequest' msgtype='F' msgcat='app'>\n"
                      "<group name='NoPartyIDs' required='Y'>\n"
                      "<field name='PartyRole' required='Y'/>\n<field name='PartyID' required='Y'/>\n"
                      "<field name='PartyIDSource' required='N'/>\n</group>\n"
                      "</message>\n"
                      "<message name='OrderCancelReplaceRequest' msgtype='G' msgcat='app'>\n"
                      "<group name='NoPartyIDs' required='N'>\n"
                      "<field name='PartyID' required='N'/>\n<field name='PartyIDSource' required='N'/>\n"
                      "<field name='PartyRole' required='N'/>\n<field name='PartySubID' required='N'/>\n</group>\n"
                      "</message>\n");
}

TEST_F(GroupHash, IdenticalGroupsShareOneDefinition)
{
   // The three messages and two more that schema_text brings along, the header among them.
   EXPECT_EQ(load_schema(sharing_schema()), 5u);
   EXPECT_EQ(run.diagnostics.errors + run.diagnostics.warnings, 0u);
   ASSERT_EQ(model_.shared_groups.size(), 1u);
   const auto &definitions(model_.shared_groups.at(453));
   ASSERT_EQ(definitions.size(), 2u);
   const MessageSpec &common(definitions.at(0x535dee61u));
   const MessageSpec &unique(definitions.at(0x11fb63d3u));
   // Counts the groups that use the definition, here those of messages D and F.
   EXPECT_EQ(common.share_count, 2u);
   EXPECT_EQ(common.hash, 0x535dee61u);
   EXPECT_EQ(common.name, "NoPartyIDs");
   EXPECT_EQ(common.fields.count(), 3);
   // Message D has PartyID as optional and F as mandatory, so a clear flag shows that D's version
   // was kept.
   EXPECT_FALSE(common.fields.find(448)->has(FT::mandatory)) << "the first occurrence is the one kept";
   EXPECT_EQ(unique.share_count, 1u);
   EXPECT_EQ(unique.hash, 0x11fb63d3u);
   EXPECT_EQ(unique.fields.count(), 4);

   for (const char *type : {"D", "F", "G"})
   {
      const MessageSpec &group(message(type).groups.at(453));
      // The count is kept in the shared definition only; the message's copy stays at zero and is
      // tied to the definition by its hash.
      EXPECT_EQ(group.share_count, 0u) << type;
      EXPECT_EQ(group.hash, *type == 'G' ? 0x11fb63d3u : 0x535dee61u) << type;
      // a message's hash covers its group traits and group hashes, not its plain fields
      EXPECT_EQ(message(type).hash, hash_mix(hash_mix(0, 453), group.hash)) << type;
   }
   // A header without groups has nothing to mix in, although it has plain fields.
   EXPECT_EQ(message("header").hash, 0u);
}

TEST_F(GroupHash, NosharedMakesEveryDefinitionUnique)
{
   // Must be set before loading, because the hashes are given out as the messages are read.
   run.settings.noshared = true;
   EXPECT_EQ(load_schema(sharing_schema()), 5u);
   const auto &definitions(model_.shared_groups.at(453));
   // The groups of D and F are identical but get different values, so they are filed as two
   // definitions beside that of G.
   ASSERT_EQ(definitions.size(), 3u);
   std::vector<uint32_t> hashes;
   for (const auto &definition : definitions)
   {
      EXPECT_EQ(definition.second.share_count, 1u);
      EXPECT_EQ(definition.second.hash, definition.first);
      hashes.push_back(definition.first);
   }
   // each group takes one value, then its message the next
   EXPECT_EQ(hashes, (std::vector<uint32_t>{1, 3, 5}));
   // D uses 1 for its group and 2 for itself, F uses 3 and 4, and G uses 5 and 6.
   EXPECT_EQ(message("D").hash, 2u);
   EXPECT_EQ(message("G").hash, 6u);
}

// Filing has to compare the contents of groups and not just their hashes, or the second group
// would be taken for the first and lose its own fields.
TEST_F(GroupHash, DifferentDefinitionsWithTheSameHashStayApart)
{
   // {447, 448} and {446, 8673} mix to the same value
   ASSERT_EQ(group_hash(run, group_of({447, 448})), group_hash(run, group_of({446, 8673})));
   const uint32_t hash(group_hash(run, group_of({447, 448})));
   // Fields 447 and 448, the first of the two sets that collide.
   const std::string first("<group name='NoPartyIDs' required='N'>\n<field name='PartyIDSource' required='N'/>\n"
                           "<field name='PartyID' required='N'/>\n</group>\n");
   // Fields 446 and 8673, which the extra definitions passed to schema_text declare.
   const std::string second("<group name='NoPartyIDs' required='N'>\n<field name='Other' required='N'/>\n"
                            "<field name='Far' required='N'/>\n</group>\n");
   // The order of messages is first, second, second, first. The third message has to find the
   // moved definition again, and the fourth must still find the original at the plain hash.
   EXPECT_EQ(load_schema(schema_text("<message name='NewOrderSingle' msgtype='D' msgcat='app'>\n" + first +
                                        "</message>\n<message name='OrderCancelRequest' msgtype='F' msgcat='app'>\n" +
                                        second + "</message>\n<message name='Logon' msgtype='A' msgcat='admin'>\n" +
                                        second + "</message>\n<message name='Heartbeat' msgtype='0' msgcat='admin'>\n" +
                                        first + "</message>\n",
                                     "<field number='446' name='Other' type='STRING'/>\n"
                                     "<field number='8673' name='Far' type='STRING'/>\n")),
             6u);
   const auto &definitions(model_.shared_groups.at(453));
   ASSERT_EQ(definitions.size(), 2u);
   EXPECT_EQ(definitions.at(hash).share_count, 2u);
   EXPECT_NE(definitions.at(hash).fields.find(447), nullptr);
   // The plain hash is taken by a different group, so the second one goes to the next value. Its
   // repeat in message A ends up there too and raises the count to 2 instead of making a third
   // definition.
   EXPECT_EQ(definitions.at(hash + 1).share_count, 2u);
   EXPECT_NE(definitions.at(hash + 1).fields.find(8673), nullptr);
   EXPECT_EQ(message("D").groups.at(453).hash, hash);
   EXPECT_EQ(message("0").groups.at(453).hash, hash);
   // The message's copy holds the value after the move, not the one first computed, since it
   // serves as the key to the definition.
   EXPECT_EQ(message("F").groups.at(453).hash, hash + 1);
   EXPECT_EQ(message("A").groups.at(453).hash, hash + 1);
}

// The outer groups differ in one field and the inner ones are equal, so sharing has to be decided
// separately at each level.
TEST_F(GroupHash, NestedGroupsAreSharedUnderTheirOwnNumber)
{
   const std::string subs("<group name='NoPartySubIDs' required='N'>\n<field name='PartySubID' required='N'/>\n"
                          "</group>\n");
   EXPECT_EQ(load_schema(
                schema_text("<message name='NewOrderSingle' msgtype='D' msgcat='app'>\n"
                            "<group name='NoPartyIDs' required='N'>\n<field name='PartyID' required='N'/>\n" +
                            subs +
                            "</group>\n</message>\n"
                            "<message name='OrderCancelRequest' msgtype='F' msgcat='app'>\n"
                            "<group name='NoPartyIDs' required='N'>\n<field name='PartyRole' required='N'/>\n" +
                            subs + "</group>\n</message>\n")),
             4u);
   const auto &sub_definitions(model_.shared_groups.at(802));
   ASSERT_EQ(sub_definitions.size(), 1u);
   // Both outer groups count as users of the one inner definition.
   EXPECT_EQ(sub_definitions.begin()->second.share_count, 2u);
   // PartyID in one and PartyRole in the other keep the outer groups apart, each with a single
   // use.
   EXPECT_EQ(model_.shared_groups.at(453).size(), 2u);
   for (const auto &definition : model_.shared_groups.at(453))
   {
      EXPECT_EQ(definition.second.share_count, 1u);
      EXPECT_EQ(definition.second.groups.at(802).fields.count(), 1) << "copied with its nested group";
   }
}

} // namespace
} // namespace ZELK
