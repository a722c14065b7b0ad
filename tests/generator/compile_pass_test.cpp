/*
 * Runs the sample schema, mostly with a piece of its text replaced, through the whole compile and
 * checks the files in memory, the messages and the counts of errors and warnings. A test changes
 * the settings first, then calls compile, then reads the results; next_run stands between two
 * compiles whose results must not mix.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "two_passes.hpp"

using namespace ZELK;
using namespace ZELK::testing_support;

namespace {

using CompilePass = TwoPasses;

TEST_F(CompilePass, RepeatedFieldNameResolvesToTheLowerNumber)
{
   // Switched on before the compile so that the list of unused fields, checked last, is printed to
   // out.
   run.settings.verbose = run.settings.unused = true;
   // Gives 999 the name that 58 already has, so a reference to Text could mean either of them.
   compile(replaced(sample_schema, "<field number='999' name='Unused'", "<field number='999' name='Text'"));
   const std::string traits(output(GenerationContext::traits_cpp));
   EXPECT_NE(std::string::npos, traits.find("{  58,15,  3,  0,0x04}, { 448,15,  1,  0,0x04}")) << traits;
   // Numbers are padded to four characters in a traits row, as in "{  58," and "{ 448,", so this
   // is how a row for 999 would read.
   EXPECT_EQ(std::string::npos, traits.find(" 999,")) << traits;
   EXPECT_NE(std::string::npos, out.find("Unused fields: Text(999)\n")) << out;
}

// A type zkc does not know: one line at the definition, an error when a reference names
// the field (the compile pass stops, so that no use of it says more), else a warning.
TEST_F(CompilePass, UnknownTypeIsAnErrorWhereUsedAndAWarningElsewhere)
{
   struct Case
   {
      const char *label;
      std::string from, to, options; // a text of the sample schema, what takes its place; -W, -f
      // A marker has to occur in the schema after the replacement, and its first occurrence
      // decides the line number. The entries stand in the order in which the messages are
      // expected.
      std::vector<std::pair<std::string, std::string>> lines; // at the line of the marker, what is said
      unsigned errors, warnings;
   };
   // Where spare is simply appended to unused, both definitions share one line of the schema, so
   // the warning carries the line number of Unused.
   const std::string unused("name='Unused' type='STRING'/>"), spare("<field number='998' name='Spare' type='STRNG'/>");
   const Case cases[] = {
      {"used once",
       "'TestReqID' type='STRING'",
       "'TestReqID' type='STRNG'",
       "",
       {{"'TestReqID' type", "error: Unknown field type: STRNG in TestReqID"}},
       1,
       0},
      {"used three times",
       "'PartyID' type='STRING'",
       "'PartyID' type='STRNG'",
       "",
       {{"'PartyID' type", "error: Unknown field type: STRNG in PartyID"}},
       1,
       0},
      {"only a group's count field",
       "'NoPartyIDs' type='NUMINGROUP'",
       "'NoPartyIDs' type='NUMINGRUP'",
       "",
       {{"'NoPartyIDs' type", "error: Unknown field type: NUMINGRUP in NoPartyIDs"}},
       1,
       0},
      {"in the trailer",
       "'CheckSum' type='STRING'",
       "'CheckSum' type='STRNG'",
       "",
       {{"'CheckSum' type", "error: Unknown field type: STRNG in CheckSum"}},
       1,
       0},
      {"unused", unused, unused + spare, "", {{spare, "warning: Unknown field type: STRNG in Spare"}}, 0, 1},
      {"unused, under -W", unused, unused + spare, "-W", {}, 0, 1},
      {"unused, with every field generated",
       unused,
       unused + spare,
       "-f",
       {{spare, "warning: Unknown field type: STRNG in Spare"}},
       0,
       1},
      {"named like a field that loads",
       unused,
       unused + "<field number='998' name='Text' type='STRNG'/>",
       "",
       {{"998", "warning: Unknown field type: STRNG in Text"}},
       0,
       1},
      {"in the order of the definitions, after their other faults",
       "'TestReqID' type='STRING'/>",
       "'TestReqID' type='strng'/>\n" + spare + "\n<field number='x' name='Broken' type='INT'/>",
       "",
       {{"number='x'", "error: Failed to convert (stoul) number x in Broken"},
        {"'TestReqID' type", "error: Unknown field type: STRNG in TestReqID"},
        {spare, "warning: Unknown field type: STRNG in Spare"}},
       2,
       1},
   };
   for (const Case &c : cases)
   {
      SCOPED_TRACE(c.label);
      next_run();
      // Both options are assigned in every round, so a case without options switches off what the
      // case before it had set.
      run.diagnostics.nowarn = c.options == "-W";
      run.settings.fields = c.options == "-f";
      const std::string schema(replaced(sample_schema, c.from, c.to));
      compile(schema);
      std::string wanted;
      for (const auto &[marker, text] : c.lines)
         wanted +=
            "sample.xml:" + std::to_string(std::count(schema.begin(), schema.begin() + schema.find(marker), '\n') + 1) +
            ": " + text + "\n";
      // The whole error text is compared, so one message too many fails as well. Under -W the text
      // must be empty although the warning still counts as 1.
      EXPECT_EQ(err, wanted);
      EXPECT_EQ(run.diagnostics.errors, c.errors);
      EXPECT_EQ(run.diagnostics.warnings, c.warnings);
      // the field is never written; the rest is, unless the run failed (Unused only with -f)
      const std::string types(output(GenerationContext::types_hpp));
      // An error leaves the types header empty, while a warning does not stop it from being
      // written.
      EXPECT_EQ(types.empty(), c.errors != 0);
      EXPECT_EQ(types.find("Spare"), std::string::npos);
      // In the failing cases the text is empty and the option is not -f, so both sides are false
      // and the check holds there too.
      EXPECT_EQ(types.find("Unused") != std::string::npos, c.options == "-f") << types;
   }
}

// The session header stays empty until a role is set in the classes setting.
TEST_F(CompilePass, SessionHeaderOnlyWithARole)
{
   compile(sample_schema);
   EXPECT_EQ("", text_of(ctx, GenerationContext::session_hpp));
   // Goes through the outputs numbered below session_hpp, so it depends on the order of the Output
   // values. The index is printed to tell which one was empty.
   for (int i = 0; i < GenerationContext::session_hpp; ++i)
      EXPECT_NE("", text_of(ctx, static_cast<GenerationContext::Output>(i))) << i;

   run.settings.classes = "server";
   compile(sample_schema);
   const std::string session(text_of(ctx, GenerationContext::session_hpp));
   EXPECT_EQ(0u, session.find(preamble(GenerationContext::session_hpp, true, false))) << session;
   EXPECT_NE(std::string::npos, session.find("class Dorir_session_server")) << session;
}

// Guards against state that outlives a run, such as a counter that is not reset, which would make
// the same schema give different files.
TEST_F(CompilePass, SecondRunGivesTheSameFiles)
{
   run.settings.noshared = true; // the noshared hashes start again with each run
   compile(sample_schema);
   std::string first[GenerationContext::count];
   for (int i = 0; i < GenerationContext::count; ++i)
      first[i] = output(static_cast<GenerationContext::Output>(i));
   // noshared is not set again for the second compile, so the comparison also relies on the
   // setting outlasting next_run.
   next_run();
   compile(sample_schema);
   for (int i = 0; i < GenerationContext::count; ++i)
      EXPECT_EQ(first[i], output(static_cast<GenerationContext::Output>(i))) << i;
   // Shows that the numbering under noshared was in use and began at 1; without this, two equal
   // runs with ordinary hashes would pass as well.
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
      // Odd levels are NoPartyIDs and even ones NoPartySubIDs, so level 900, the deepest, is the
      // NoPartySubIDs class looked for below.
      groups += std::string("<group name='") + (level % 2 ? "NoPartyIDs" : "NoPartySubIDs") + "' required='N'>" +
                "<field name='PartyID' required='N'/>";
      // Collected apart from the opening tags and appended after the last of them, which is what
      // nests the groups instead of placing them side by side.
      closing += "</group>";
   }
   // The inner call puts the chain where a TestReqID reference was, and the outer one defines the
   // count field 802 that the even levels refer to.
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
      // The closing line of the guard comes last, so finding it shows that the file was written to
      // its end at this depth.
      EXPECT_NE(std::string::npos, classes.find("#endif // " + guard(GenerationContext::classes_hpp) + "\n"));
      // Looks for a complaint about a definition that could not be found, which a mix-up of
      // repeating hashes could cause.
      EXPECT_EQ(std::string::npos, std::string(out).find("not found")) << out;
   }
}

} // namespace
