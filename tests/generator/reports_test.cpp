/*
 * Checks the wording and the numbers that the report functions print about a schema model put
 * together by hand. The fixture turns verbose on and sets the two loaded counters; the tests then
 * fill the model's maps, run a report into a string stream and compare the whole text. The
 * settings live in run.settings, so a change to them also affects the later reports of the same
 * test.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "hand_built_model.hpp"

using namespace ZELK;
using namespace ZELK::testing_support;

namespace {

class Reports : public WriterTest
{
protected:
   void SetUp() override
   {
      run.settings.verbose = true;
      model.loaded_fields = 5;
      model.loaded_messages = 4;
   }

   std::string message_statistics()
   {
      std::ostringstream os;
      report_message_statistics(os, model, run.settings);
      return os.str();
   }

   // The number sorts definitions into categories and the hash tells the variants of one number
   // apart; share_count is how often the definition is used.
   void add_definition(unsigned number, uint32_t hash, uint32_t share_count)
   {
      MessageSpec group("G", false);
      group.hash = hash;
      share(model.shared_groups, number, group, share_count);
   }

   SchemaModel model;
};

TEST_F(Reports, StatisticsCountFieldsMessagesComponentsAndGroupDefinitions)
{
   std::ostringstream fields;
   report_field_statistics(fields, model, run.settings);
   EXPECT_EQ("5 fields defined\n", fields.str());
   EXPECT_EQ("4 messages defined\n", message_statistics()); // no components, no groups: no further lines

   model.components.emplace("Instrument", ComponentEntry{nullptr, 1});
   model.components.emplace("Parties", ComponentEntry{nullptr, 2});
   add_definition(453, 1, 3);
   add_definition(453, 2, 1);
   // Number 453 is one category with two variants. Common adds up uses, not definitions: the
   // variant used 3 times gives 3, the one used once counts as 1 unique.
   EXPECT_EQ("4 messages defined\n2 components defined\n"
             "1 repeating group catagories (2 variants, 3 common, 1 unique) processed\n",
             message_statistics());

   add_definition(802, 7, 1); // with noshared every definition is used once
   add_definition(802, 8, 1);
   EXPECT_EQ("4 messages defined\n2 components defined\n"
             "2 repeating group catagories (4 variants, 3 common, 3 unique) processed\n",
             message_statistics());

   run.settings.verbose = false;
   std::ostringstream quiet;
   report_field_statistics(quiet, model, run.settings);
   report_message_statistics(quiet, model, run.settings);
   EXPECT_EQ("", quiet.str());
}

TEST_F(Reports, UnusedFieldsAreListedOnOneLineWithMinusU)
{
   add_field(model.fields, 1, "Account", FieldTrait::ft_string, false);
   add_field(model.fields, 2, "AdvId", FieldTrait::ft_string, false);
   add_field(model.fields, 3, "AdvRefID");
   add_field(model.fields, 4, "AdvSide");
   add_field(model.fields, 5, "AdvTransType", FieldTrait::ft_string, false);
   // The tally needs verbose, and the list needs verbose and unused together, so unused alone
   // prints nothing.
   struct Case
   {
      bool verbose, unused;
      const char *report;
   } const cases[] = {
      {true, true, "Unused fields: Account(1),AdvId(2),AdvTransType(5)\n2 of 5 fields used in messages\n"},
      {true, false, "2 of 5 fields used in messages\n"},
      {false, true, ""},
   };
   for (const Case &c : cases)
   {
      run.settings.verbose = c.verbose;
      run.settings.unused = c.unused;
      std::ostringstream os;
      report_unused_fields(os, model.fields, run.settings);
      EXPECT_EQ(c.report, os.str());
   }

   for (auto &field : model.fields)
      field.second.used = true;
   // The last case left verbose off, so it has to come back on for the tally; with no unused field
   // left, the list line disappears.
   run.settings.verbose = run.settings.unused = true;
   std::ostringstream all_used;
   report_unused_fields(all_used, model.fields, run.settings);
   EXPECT_EQ("5 of 5 fields used in messages\n", all_used.str());
}

} // namespace
