#include <gtest/gtest.h>

#include "two_passes.hpp"

using namespace ZELK;
using namespace ZELK::testing_support;

namespace {

using CompilePass = TwoPasses;

TEST_F(CompilePass, RepeatedFieldNameResolvesToTheLowerNumber)
{
   settings.verbose = settings.unused = true;
   compile(replaced(sample_schema, "<field number='999' name='Unused'", "<field number='999' name='Text'"));
   const std::string traits(output(GenerationContext::traits_cpp));
   EXPECT_NE(std::string::npos, traits.find("{  58,15,  3,  0,0x04}, { 448,15,  1,  0,0x04}")) << traits;
   EXPECT_EQ(std::string::npos, traits.find(" 999,")) << traits;
   EXPECT_NE(std::string::npos, out.find("Unused fields: Text(999)\n")) << out;
}

TEST_F(CompilePass, SessionHeaderOnlyWithARole)
{
   compile(sample_schema);
   EXPECT_EQ("", text_of(ctx, GenerationContext::session_hpp));
   for (int i = 0; i < GenerationContext::session_hpp; ++i)
      EXPECT_NE("", text_of(ctx, static_cast<GenerationContext::Output>(i))) << i;

   settings.classes = "server";
   ctx = make_context();
   compile(sample_schema);
   const std::string session(text_of(ctx, GenerationContext::session_hpp));
   EXPECT_EQ(0u, session.find(preamble(GenerationContext::session_hpp, true, false))) << session;
   EXPECT_NE(std::string::npos, session.find("class Dorir_session_server")) << session;
}

TEST_F(CompilePass, SecondRunGivesTheSameFiles)
{
   settings.noshared = true; // the run-wide hash counter starts again with each run
   compile(sample_schema);
   std::string first[GenerationContext::count];
   for (int i = 0; i < GenerationContext::count; ++i)
      first[i] = output(static_cast<GenerationContext::Output>(i));
   ctx = make_context();
   compile(sample_schema);
   for (int i = 0; i < GenerationContext::count; ++i)
      EXPECT_EQ(first[i], output(static_cast<GenerationContext::Output>(i))) << i;
   EXPECT_NE(std::string::npos, first[GenerationContext::classes_hpp].find("is unique, hash: 0x1\n"));
}

} // namespace
