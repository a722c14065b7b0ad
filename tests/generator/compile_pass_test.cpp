#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "two_passes.hpp"

using namespace ZELK;
using namespace ZELK::testing_support;

namespace {

using CompilePass = TwoPasses;

TEST_F(CompilePass, RepeatedFieldNameResolvesToTheLowerNumber)
{
   run.settings.verbose = run.settings.unused = true;
   compile(replaced(sample_schema, "<field number='999' name='Unused'", "<field number='999' name='Text'"));
   const std::string traits(output(GenerationContext::traits_cpp));
   EXPECT_NE(std::string::npos, traits.find("{  58,15,  3,  0,0x04}, { 448,15,  1,  0,0x04}")) << traits;
   EXPECT_EQ(std::string::npos, traits.find(" 999,")) << traits;
   EXPECT_NE(std::string::npos, out.find("Unused fields: Text(999)\n")) << out;
}

// A misspelled type is one error where the field is defined, none where it is used.
TEST_F(CompilePass, UnknownTypeIsOneErrorAtTheDefinition)
{
   const std::string definition("<field number='11' name='ClOrdID' type='STRNG'/>");
   const std::string schema(replaced(sample_schema, "<field number='11' name='ClOrdID' type='STRING'/>", definition));
   const auto line(std::count(schema.begin(), schema.begin() + schema.find(definition), '\n') + 1);
   compile(schema);
   EXPECT_EQ(err, "sample.xml:" + std::to_string(line) + ": error: Unknown field type: STRNG in ClOrdID\n");
   EXPECT_EQ(run.diagnostics.errors, 1u);
   EXPECT_EQ(run.diagnostics.warnings, 0u);
}

TEST_F(CompilePass, SessionHeaderOnlyWithARole)
{
   compile(sample_schema);
   EXPECT_EQ("", text_of(ctx, GenerationContext::session_hpp));
   for (int i = 0; i < GenerationContext::session_hpp; ++i)
      EXPECT_NE("", text_of(ctx, static_cast<GenerationContext::Output>(i))) << i;

   run.settings.classes = "server";
   compile(sample_schema);
   const std::string session(text_of(ctx, GenerationContext::session_hpp));
   EXPECT_EQ(0u, session.find(preamble(GenerationContext::session_hpp, true, false))) << session;
   EXPECT_NE(std::string::npos, session.find("class Dorir_session_server")) << session;
}

TEST_F(CompilePass, SecondRunGivesTheSameFiles)
{
   run.settings.noshared = true; // the noshared hashes start again with each run
   compile(sample_schema);
   std::string first[GenerationContext::count];
   for (int i = 0; i < GenerationContext::count; ++i)
      first[i] = output(static_cast<GenerationContext::Output>(i));
   next_run();
   compile(sample_schema);
   for (int i = 0; i < GenerationContext::count; ++i)
      EXPECT_EQ(first[i], output(static_cast<GenerationContext::Output>(i))) << i;
   EXPECT_NE(std::string::npos, first[GenerationContext::classes_hpp].find("is unique, hash: 0x1\n"));
}

TEST_F(CompilePass, GroupsNestedNearTheReaderLimitAreWritten)
{
   // fix, messages, message, then 900 groups alternating between two count fields;
   // such chains mix to repeating hashes, so the definitions must still be told apart
   const int depth(900);
   std::string groups, closing;
   for (int level = 1; level <= depth; ++level)
   {
      groups += std::string("<group name='") + (level % 2 ? "NoPartyIDs" : "NoPartySubIDs") + "' required='N'>" +
                "<field name='PartyID' required='N'/>";
      closing += "</group>";
   }
   const std::string schema(
      replaced(replaced(sample_schema, "<field name='TestReqID' required='N'/>", groups + closing),
               "<field number='999'",
               "<field number='802' name='NoPartySubIDs' type='NUMINGROUP'/>\n"
               "    <field number='999'"));
   for (bool noshared : {false, true})
   {
      next_run();
      run.settings.noshared = noshared;
      compile(schema);
      EXPECT_EQ("", err);
      const std::string classes(text_of(ctx, GenerationContext::classes_hpp));
      EXPECT_NE(std::string::npos, classes.find("class NoPartySubIDs : public GroupBase // depth: 900\n")) << noshared;
      EXPECT_NE(std::string::npos, classes.find("#endif // " + guard(GenerationContext::classes_hpp) + "\n"));
      EXPECT_EQ(std::string::npos, std::string(out).find("not found")) << out;
   }
}

} // namespace
