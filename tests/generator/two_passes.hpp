/*
 * Gives generator tests a schema to edit as text and a fixture that takes it through the real
 * file-based XML parser twice. compile() saves the text, parses it, flattens it, saves and parses
 * the result, and compiles that tree. On the way it checks that the tree built during flattening
 * equals the one read back. The generated files then sit in ctx and the compile messages in out
 * and err, where the accessors and the tests read them. run, its settings and streams come from
 * the base fixture and are shared by successive compilations until next_run() replaces the run.
 */
#pragma once
// Both passes over a schema text in memory: the flattened schema, then the
// compile pass into the string streams of a context.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "hand_built_model.hpp"
#include "model/loaders.hpp"
#include "precompiler/precompiler.hpp"
#include "same_tree.hpp"

namespace ZELK::testing_support {

// Group 453 comes identically from the Parties component in NewOrderSingle and
// ExecutionReport, and with one extra field (Text) in Quote.
inline const char *const sample_schema = R"(<?xml version='1.0' encoding='ISO-8859-1'?>
<fix major='4' minor='4' servicepack='0'>
  <header>
    <field name='BeginString' required='Y'/>
    <field name='BodyLength' required='Y'/>
    <field name='MsgType' required='Y'/>
  </header>
  <trailer>
    <field name='CheckSum' required='Y'/>
  </trailer>
  <messages>
    <message name='Heartbeat' msgtype='0' msgcat='admin'>
      <field name='TestReqID' required='N'/>
    </message>
    <message name='NewOrderSingle' msgtype='D' msgcat='app' comment='Order entry'>
      <field name='ClOrdID' required='Y'/>
      <component name='Parties' required='N'/>
      <field name='Side' required='Y'/>
    </message>
    <message name='ExecutionReport' msgtype='8' msgcat='app'>
      <field name='ClOrdID' required='N'/>
      <component name='Parties' required='N'/>
    </message>
    <message name='Quote' msgtype='S' msgcat='app'>
      <group name='NoPartyIDs' required='N'>
        <field name='PartyID' required='N'/>
        <field name='PartyRole' required='N'/>
        <field name='Text' required='N'/>
      </group>
    </message>
  </messages>
  <components>
    <component name='Parties'>
      <group name='NoPartyIDs' required='N'>
        <field name='PartyID' required='N'/>
        <field name='PartyRole' required='N'/>
      </group>
    </component>
  </components>
  <fields>
    <field number='8' name='BeginString' type='STRING'/>
    <field number='9' name='BodyLength' type='LENGTH'/>
    <field number='10' name='CheckSum' type='STRING'/>
    <field number='11' name='ClOrdID' type='STRING'/>
    <field number='35' name='MsgType' type='STRING'>
      <value enum='0' description='HEARTBEAT'/>
      <value enum='8' description='EXECUTION_REPORT'/>
      <value enum='D' description='ORDER_SINGLE'/>
      <value enum='S' description='QUOTE'/>
    </field>
    <field number='54' name='Side' type='CHAR'>
      <value enum='1' description='BUY'/>
      <value enum='2' description='SELL'/>
    </field>
    <field number='58' name='Text' type='STRING'/>
    <field number='112' name='TestReqID' type='STRING'/>
    <field number='448' name='PartyID' type='STRING'/>
    <field number='452' name='PartyRole' type='INT'/>
    <field number='453' name='NoPartyIDs' type='NUMINGROUP'/>
    <field number='999' name='Unused' type='STRING'/>
  </fields>
</fix>
)";

// Replaces the first occurrence only, so a short pattern may hit an earlier element than intended:
// "required='N'" in sample_schema changes TestReqID in Heartbeat. Pass enough surrounding text to
// pick out one place.
inline std::string replaced(std::string text, const std::string &from, const std::string &to)
{
   const std::string::size_type at(text.find(from));
   EXPECT_NE(std::string::npos, at) << from;
   // A missing pattern has already failed the test above; returning the text unchanged avoids the
   // exception that replace() would throw for npos.
   return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class TwoPasses : public WriterTest
{
protected:
   void SetUp() override
   {
      // mkdir's result is ignored because the directory usually exists from an earlier test; if it
      // can't be created, read_file() fails afterwards.
      run.diagnostics.schema = "sample.xml";
      ::mkdir(ZKC_TEST_TMP, 0755);
   }

   /// A second run with the same settings: no diagnostics, hashes counted afresh.
   void next_run()
   {
      // The settings are copied out first, since assigning a new Run discards them along with the
      // diagnostics and counters.
      const Settings settings(run.settings);
      run = ZELK::Run();
      run.settings = settings;
      run.diagnostics.schema = "sample.xml";
      // The assignment replaced the whole run, so the streams have to be attached again for later
      // messages to be captured.
      streams.attach(run);
   }

   // Returns null when the file can't be parsed. The checks here are non-fatal, so the caller must
   // test the pointer itself.
   static std::unique_ptr<XmlElement> read_file(const std::string &path, const std::string &text)
   {
      {
         // The inner scope closes the stream, which flushes the text to disk before the parser
         // opens the same path.
         std::ofstream os(path);
         os << text;
      }
      std::unique_ptr<XmlElement> root(XmlElement::Factory(path));
      EXPECT_TRUE(root) << path;
      if (root)
      {
         EXPECT_EQ(0, root->GetErrorCount()) << path;
      }
      return root;
   }

   /// Both passes over the schema text into empty outputs; the outputs stay in ctx, the
   /// console lines in out and err.
   void compile(const std::string &schema)
   {
      // one file per test, since tests may run in parallel
      const ::testing::TestInfo *test(::testing::UnitTest::GetInstance()->current_test_info());
      // A second compile() in the same test overwrites this file and its ".p1" companion, which
      // holds the flattened schema.
      const std::string path(std::string(ZKC_TEST_TMP) + "/" + test->test_suite_name() + "." + test->name() + ".xml");
      std::unique_ptr<XmlElement> input(read_file(path, schema));
      ASSERT_TRUE(input);
      std::ostringstream flattened;
      XmlTreeBuilder built;
      EXPECT_EQ(write_flattened_schema(*input, flattened, run.diagnostics, &built), 0);
      std::unique_ptr<XmlElement> root(read_file(path + ".p1", flattened.str()));
      ASSERT_TRUE(root);
      // the tree the first pass built while writing is the one read back
      ASSERT_TRUE(built.exact());
      // Compared only after exact() holds, as a fatal assertion leaves compile() early and out and
      // err then keep their former contents.
      EXPECT_TRUE(zkctest::same_tree(*built.take_root(), *root));
      open_string_outputs(ctx);
      // Drops what the first pass printed, so out and err hold the compile pass alone.
      streams.clear();
      EXPECT_EQ(0, compile_schema(run, *root, ctx));
      out = streams.out.str();
      err = streams.err.str();
   }

   std::string output(GenerationContext::Output which) { return masked(text_of(ctx, which)); }

   std::string preamble(GenerationContext::Output which, bool header, bool with_time = true)
   {
      std::ostringstream os;
      write_file_preamble(os, ctx, ctx.name(which), header, with_time);
      return os.str();
   }

   std::string guard(GenerationContext::Output which) { return guard_macro(ctx.name(which)); }

   // Initialised after the base class, whose run it reads. next_run() does not rebuild it;
   // compile() only reopens its outputs.
   GenerationContext ctx{make_context(run.settings)};
   std::string out, err;
};

} // namespace ZELK::testing_support
