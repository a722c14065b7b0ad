/*
 * Loads whole small schemas and checks what the field and group references inside a message turn
 * into: traits with their flags, positions and component indexes, groups nested in their parent,
 * and the shared group definitions of the model. Each test builds its text with schema_text, loads
 * it once with load_schema, and then looks at the error lines, the counters and the loaded
 * messages. The value load_schema returns follows the number of messages and not of groups: 3
 * where a test adds one message, 4 where it adds two. Field numbers such as 453 serve as keys both
 * for traits and for groups.
 */
#include <set>
#include <string>
#include <vector>

#include "model_fixture.hpp"

namespace ZELK {
namespace {

using FT = FieldTrait;
using test::line_of;
using test::schema_text;

// Shares the way expected messages are written; the loading and the model come from the base
// fixture.
class LoadGroups : public test::ModelTest
{
protected:
   // Builds a located message as the loader prints it. A marker may run over a line end to single
   // out one of several equal lines: the PartyID reference followed by </group> is the second one,
   // where the bare element would find the first.
   static std::string at(const std::string &text, const std::string &marker, const std::string &what)
   {
      return "test.xml:" + std::to_string(line_of(text, marker)) + ": " + what;
   }
};

// The trait enumerators are bit positions, not masks, so they need shifting before they can be
// compared with the 16-bit flags.
constexpr uint16_t bit(FT::TraitTypes b) { return static_cast<uint16_t>(1u << b); }

// Covers which flags a reference earns, and the clash of a field and a group with one number in
// the same message.
TEST_F(LoadGroups, TraitsOfFieldReferencesAndGroups)
{
   const std::string text(schema_text("<message name='NewOrderSingle' msgtype='D' msgcat='app'>\n"
                                      "<field name='ClOrdID' required='Y'/>\n"
                                      "<field name='Account' required='y'/>\n"
                                      "<field name='Symbol' required='N'/>\n"
                                      "<field name='AllocAccount' required='yes'/>\n"
                                      "<field name='MsgType' required='Y'/>\n"
                                      "<field name='BodyLength' required='Y'/>\n"
                                      "<group name='NoPartyIDs' required='Y'>\n"
                                      "<field name='PartyID' required='Y'/>\n"
                                      "</group>\n"
                                      "<group name='MsgType' required='Y'>\n"
                                      "<field name='PartyRole' required='N'/>\n"
                                      "</group>\n"
                                      "</message>\n"
                                      "<message name='OrderCancelRequest' msgtype='F' msgcat='app'>\n"
                                      "<group name='MsgType' required='Y'>\n"
                                      "<field name='PartyRole' required='N'/>\n"
                                      "</group>\n"
                                      "</message>\n"));
   EXPECT_EQ(load_schema(text), 4u);
   // The group MsgType comes later in the text, yet it is the plain field that is reported as the
   // duplicate: the groups of a message are loaded before its fields, so the group already holds
   // 35.
   EXPECT_EQ(error_lines(),
             (std::vector<std::string>{at(text, "<field name='MsgType' required='Y'/>\n<field name='BodyLength'",
                                          "warning: Could not add trait object 'MsgType' (duplicate ?)")}));
   const MessageSpec &order(message("D"));
   const struct
   {
      unsigned number;
      FT::FieldType type;
      // The test adds has_position when comparing, because each of these traits carries it. Only
      // the exact 'Y' sets mandatory: 'y' on field 1 and 'yes' on field 79 leave the flags at 0.
      // Field 9 is marked 'Y' as well but gets the framing and preamble bits without mandatory.
      uint16_t flags; // without has_position
   } cases[] = {
      {11, FT::ft_string, bit(FT::mandatory)},
      {1, FT::ft_string, 0},
      {55, FT::ft_string, 0},
      {79, FT::ft_string, 0},
      {9, FT::ft_Length, static_cast<uint16_t>(bit(FT::framing) | bit(FT::preamble))},
      {453, FT::ft_int, static_cast<uint16_t>(bit(FT::is_group) | bit(FT::mandatory))},
      // a group counted by MsgType keeps its required flag and gets no framing bits
      {35, FT::ft_int, static_cast<uint16_t>(bit(FT::is_group) | bit(FT::mandatory))},
   };
   // Eight references, seven traits: the field and the group MsgType share the number 35.
   ASSERT_EQ(order.fields.count(), 7);
   for (const auto &c : cases)
   {
      const FieldTrait *trait(order.fields.find(c.number));
      // Stops before a missing trait is dereferenced, and names the field number that was not
      // found.
      ASSERT_NE(trait, nullptr) << c.number;
      EXPECT_EQ(trait->field_type, c.type) << c.number;
      EXPECT_EQ(trait->flags, c.flags | bit(FT::has_position)) << c.number;
      // Index 0 stands for a reference that comes from no component.
      EXPECT_EQ(trait->component_index, 0) << c.number;
   }
   // positions follow the element order among the message's children
   EXPECT_LT(order.fields.find(11)->position, order.fields.find(1)->position);
   EXPECT_LT(order.fields.find(1)->position, order.fields.find(55)->position);
   EXPECT_LT(order.fields.find(9)->position, order.fields.find(453)->position);
   // Positions start at 1, not 0.
   EXPECT_EQ(order.fields.find(11)->position, 1);
   // A group is stored under the number of its count field, which also has an ordinary trait in
   // the parent.
   const MessageSpec &parties(order.groups.at(453));
   EXPECT_EQ(parties.name, "NoPartyIDs");
   EXPECT_FALSE(parties.is_admin);
   EXPECT_EQ(parties.fields.find(448)->flags, bit(FT::mandatory) | bit(FT::has_position));
   // Positions start again at 1 inside a group; they do not go on from those of the message.
   EXPECT_EQ(parties.fields.find(448)->position, 1);
   // Here no field reference competes for 35, and the group ends up with the same flags as in the
   // message above, so the clash did not alter them.
   EXPECT_EQ(message("F").fields.find(35)->flags, bit(FT::is_group) | bit(FT::mandatory) | bit(FT::has_position));
   EXPECT_TRUE(model_.fields.at(453).used);
   EXPECT_TRUE(model_.fields.at(448).used);
   // Being defined is not enough to be used: 447 and 802 are in the model, or at() would throw,
   // but no reference names them.
   EXPECT_FALSE(model_.fields.at(447).used);
   EXPECT_FALSE(model_.fields.at(802).used);
}

// One message holds every kind of bad reference, so this also shows that each is skipped alone and
// the message itself still loads.
TEST_F(LoadGroups, BadReferencesAreReportedAndSkipped)
{
   const std::string text(schema_text("<message name='NewOrderSingle' msgtype='D' msgcat='app'>\n"
                                      "<field name='Nope' required='Y'/>\n"
                                      "<field name='ClOrdID'/>\n"
                                      "<field required='Y'/>\n"
                                      "<field name='Symbol' required='N' line='812'/>\n"
                                      "<field name='Symbol' required='Y'/>\n"
                                      "<group name='NoAllocs'>\n<field name='AllocAccount' required='N'/>\n</group>\n"
                                      "<group name='NoSuchGroup' required='N'>\n"
                                      "<field name='AllocAccount' required='N'/>\n</group>\n"
                                      "<group name='NoPartyIDs' required='N'>\n"
                                      "<field name='PartyID' required='N'/>\n"
                                      "<field name='PartyID' required='N'/>\n"
                                      "</group>\n"
                                      "<group name='NoPartyIDs' required='Y'>\n"
                                      "<field name='PartySubID' required='N'/>\n</group>\n"
                                      "</message>\n"));
   EXPECT_EQ(load_schema(text), 3u);
   const std::string missing("error: Field element missing required attributes");
   EXPECT_EQ(error_lines(),
             (std::vector<std::string>{
                at(text, "<group name='NoAllocs'",
                   "error: group element missing required attributes (name or required)"),
                at(text, "NoSuchGroup",
                   "error: Could not locate group Field 'NoSuchGroup' from known field types in test.xml"),
                at(text, "<field name='PartyID' required='N'/>\n</group>",
                   "warning: Could not add trait object 'PartyID' (duplicate ?)"),
                "warning: Could not add group trait object 'NoPartyIDs' (duplicate ?)",
                at(text, "'Nope'", "error: Could not find field 'Nope'"), at(text, "<field name='ClOrdID'/>", missing),
                at(text, "<field required='Y'/>", missing),
                at(text, "<field name='Symbol' required='Y'/>",
                   "warning: Could not add trait object 'Symbol' (duplicate ?)")}));
   // The five are the group without required, the unknown group, the unknown field, and the two
   // fields lacking an attribute.
   EXPECT_EQ(run.diagnostics.errors, 5u);
   EXPECT_EQ(run.diagnostics.warnings, 3u);
   const MessageSpec &order(message("D"));
   EXPECT_EQ(order.fields.count(), 2); // 55 and 453
   EXPECT_FALSE(order.fields.find(55)->has(FT::mandatory)) << "the first reference stays";
   EXPECT_EQ(order.groups.size(), 1u);
   // The repeated group is dropped whole and not merged, so only PartyID remains, once.
   EXPECT_EQ(order.groups.at(453).fields.count(), 1);
   EXPECT_FALSE(order.fields.find(453)->has(FT::mandatory)) << "the first group stays";
   EXPECT_FALSE(model_.fields.at(523).used) << "nothing of the refused group is loaded";
   EXPECT_FALSE(model_.fields.at(79).used);
   // A reference that lacks its required attribute is refused before it marks the field as used,
   // even though its name is known.
   EXPECT_FALSE(model_.fields.at(11).used);
}

// One repeated field and one repeated group give two warnings; neither prints a line, but both are
// counted. The groups are empty here, and that alone brings no message.
TEST_F(LoadGroups, WarningsAreCountedWhenSuppressed)
{
   run.diagnostics.nowarn = true;
   EXPECT_EQ(load_schema(
                schema_text("<message name='NewOrderSingle' msgtype='D' msgcat='app'>\n"
                            "<field name='Symbol' required='N'/>\n<field name='Symbol' required='N'/>\n"
                            "<group name='NoPartyIDs' required='N'/>\n<group name='NoPartyIDs' required='N'/>\n"
                            "</message>\n")),
             3u);
   EXPECT_TRUE(error_lines().empty());
   EXPECT_EQ(run.diagnostics.warnings, 2u);
}

// An index is the component's place in name order, counted from 1. The schema lists B, A, C, but A
// gets 1, B gets 2 and C gets 3.
TEST_F(LoadGroups, ComponentOriginBecomesTheComponentIndex)
{
   const std::string text(schema_text("<message name='NewOrderSingle' msgtype='D' msgcat='app'>\n"
                                      "<field name='ClOrdID' required='Y' component='B'/>\n"
                                      "<field name='Account' required='N' component='A'/>\n"
                                      "<field name='Symbol' required='N' component='Nope'/>\n"
                                      "<group name='NoPartyIDs' required='N' component='C'>\n"
                                      "<field name='PartyID' required='N' component='C'/>\n</group>\n"
                                      "</message>\n",
                                      "", "<component name='B'/>\n<component name='A'/>\n<component name='C'/>\n"));
   EXPECT_EQ(load_schema(text), 3u);
   // The reference to the unknown component 'Nope' is accepted without an error or a warning.
   EXPECT_EQ(run.diagnostics.errors + run.diagnostics.warnings, 0u);
   const MessageSpec &order(message("D"));
   EXPECT_EQ(order.fields.find(1)->component_index, 1);
   EXPECT_EQ(order.fields.find(11)->component_index, 2);
   EXPECT_EQ(order.fields.find(453)->component_index, 3);
   // The member's own component attribute gives it the index, in the same way as for the group's
   // count field.
   EXPECT_EQ(order.groups.at(453).fields.find(448)->component_index, 3);
   EXPECT_TRUE(order.fields.find(11)->has(FT::in_component));
   // An unknown component leaves the field as if it came from none: index 0 and no in_component
   // flag.
   EXPECT_EQ(order.fields.find(55)->component_index, 0);
   EXPECT_FALSE(order.fields.find(55)->has(FT::in_component));

   EXPECT_EQ(component_index_of(model_.components, "C"), 3u);
   // Names are compared with their case, and a name that is not found gives 0, which cannot be
   // confused with a real index because those start at 1.
   EXPECT_EQ(component_index_of(model_.components, "c"), 0u);
   EXPECT_EQ(component_index_of(ComponentsByName(), "A"), 0u);
}

// The traits hold 16 bits: a larger number would give the trait of another field (55)
TEST_F(LoadGroups, FieldNumbersAboveSixteenBitsGiveNoTrait)
{
   load_schema(schema_text("<message name='NewOrderSingle' msgtype='D' msgcat='app'>\n"
                           "<field name='BigOne' required='N'/>\n</message>\n",
                           "<field number='65591' name='BigOne' type='PRICE'/>\n"));
   // 65591 - 65536 = 55, so a number cut to 16 bits would show up here as a trait for a field the
   // message never mentions.
   EXPECT_EQ(message("D").fields.find(55), nullptr);
   EXPECT_EQ(model_.fields.count(65591), 0u);
   // A lower bound only: the definition is refused, and the reference that then finds no field may
   // be reported too.
   EXPECT_GE(run.diagnostics.errors, 1u);
}

TEST_F(LoadGroups, NestedGroupsBelongToTheirDirectParent)
{
   // The line with the number of groups is printed only in verbose mode, and the test reads it
   // below.
   run.settings.verbose = true;
   EXPECT_EQ(load_schema(schema_text("<message name='NewOrderSingle' msgtype='D' msgcat='app'>\n"
                                     "<group name='NoPartyIDs' required='N'>\n<field name='PartyID' required='N'/>\n"
                                     "<group name='NoPartySubIDs' required='N'>\n"
                                     "<field name='PartySubID' required='N'/>\n"
                                     "<group name='NoAllocs' required='N'>\n"
                                     "<field name='AllocAccount' required='N'/>\n"
                                     "</group>\n</group>\n</group>\n</message>\n")),
             3u);
   // Groups at all levels are counted, not just the one directly in the message.
   EXPECT_EQ(out_text(), "3 repeating groups defined\n");
   const MessageSpec &order(message("D"));
   // The inner groups must hang below their own parent; a flat list would show three entries here.
   ASSERT_EQ(order.groups.size(), 1u);
   const MessageSpec &parties(order.groups.at(453));
   EXPECT_EQ(parties.fields.count(), 2); // 448 and the 802 count field
   ASSERT_EQ(parties.groups.size(), 1u);
   const MessageSpec &subs(parties.groups.at(802));
   ASSERT_EQ(subs.groups.size(), 1u);
   const MessageSpec &allocs(subs.groups.at(78));
   EXPECT_TRUE(allocs.groups.empty());
   EXPECT_EQ(allocs.fields.count(), 1);
   // The shared definitions are kept by count field number whatever the nesting depth, so the
   // innermost 78 has an entry beside 453 and 802.
   EXPECT_EQ(model_.shared_groups.size(), 3u);
   for (unsigned number : {453u, 802u, 78u})
      EXPECT_EQ(model_.shared_groups.at(number).size(), 1u) << number;
   // the shared definition is a deep copy, nested groups included
   EXPECT_EQ(model_.shared_groups.at(453).begin()->second.groups.at(802).groups.at(78).fields.count(), 1);
}

// Nesting close to the reader's limit must load without a message and without losing a level.
TEST_F(LoadGroups, DeeplyNestedGroupsLoad)
{
   const int depth(990); // the reader stops nesting at 1000 levels; three are above the first group
   std::string groups;
   // Each level has the same count field and the same single member, so the definitions differ
   // only in how many groups lie below them.
   for (int level = 0; level < depth; ++level)
      groups += "<group name='NoPartyIDs' required='N'><field name='PartyID' required='N'/>\n";
   for (int level = 0; level < depth; ++level)
      groups += "</group>\n";
   EXPECT_EQ(load_schema(
                schema_text("<message name='NewOrderSingle' msgtype='D' msgcat='app'>\n" + groups + "</message>\n")),
             3u);
   EXPECT_EQ(run.diagnostics.errors + run.diagnostics.warnings, 0u);
   // Walks down with a pointer into the model instead of copying, as a copy of a level would take
   // all the levels below it along. Each level has at most one group, so begin() is the only way
   // down, and the innermost level ends the loop.
   const MessageSpec *level(&message("D"));
   int levels(0);
   while (!level->groups.empty())
   {
      level = &level->groups.begin()->second;
      ++levels;
   }
   EXPECT_EQ(levels, depth);
   // every depth is a definition of its own, although the hashes of such a chain repeat
   const auto &definitions(model_.shared_groups.at(453));
   // All 990 levels share the number 453, so they land in one collection. Treating two of them as
   // equal because their hashes agree would make this number smaller and cut off part of the
   // chain.
   EXPECT_EQ(definitions.size(), static_cast<std::size_t>(depth));
   for (const auto &definition : definitions)
      EXPECT_EQ(definition.second.share_count, 1u);
}

} // namespace
} // namespace ZELK
