// The classes source: component names, message table and metadata context.

#include <sstream>

#include "writer_fixture.hpp"

namespace ZELK::testing {
namespace {

// Fixture for the writer of the classes source. A test fills model and run.settings, then calls
// write() and compares the returned text. GoogleTest builds a new fixture object for each test, so
// the models and options of one test do not reach the next.
class ClassesSource : public ::testing::Test
{
protected:
   std::string write()
   {
      // The context is built from run.settings on each call, so options such as fields or tabsize
      // must be set before write() is called.
      const GenerationContext ctx(dorir_context(run.settings));
      std::ostringstream os;
      write_classes_source(os, model, ctx);
      return os.str();
   }

   ZELK::Run run{dorir_run()};
   SchemaModel model;
};

// The first entry of cn is an empty string, so that component number 1 is found at cn[1]. The text
// starts right after the opening parenthesis, because a line break there would become part of the
// expected output.
const char *const expected_body = R"(#include <iostream>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <vector>
#include <map>
#include <list>
#include <set>
#include <iterator>
#include <algorithm>
#include <cerrno>
#include <string.h>
// zk includes
#include <zelk/zkexception.hpp>
#include <zelk/hypersleep.hpp>
#include <zelk/mpmc.hpp>
#include <zelk/thread.hpp>
#include <zelk/zktypes.hpp>
#include <zelk/zkutils.hpp>
#include <zelk/tickval.hpp>
#include <zelk/logger.hpp>
#include <zelk/traits.hpp>
#include <zelk/field.hpp>
#include <zelk/message.hpp>
#include "Dorir_types.hpp"
#include "Dorir_router.hpp"
#include "Dorir_classes.hpp"
//-
namespace ZELK {
namespace FIX4400 {

namespace {

//-

const char *cn[] // Component names
{
   "",
   "CommissionData", // 1
   "Instrument", // 2
};

} // namespace

//-
const FIX4400::Dorir_BaseMsgEntry::Pair msgpairs[] 
{
   { "0", { Type2Type<FIX4400::Heartbeat>(), "Heartbeat" } },
   { "D", { Type2Type<FIX4400::NewOrderSingle>(), "NewOrderSingle",
      "An \"order\"" } },
   { "header", { Type2Type<FIX4400::header, bool>(), "header" } },
   { "trailer", { Type2Type<FIX4400::trailer, bool>(), "trailer" } }
}; // 4

extern const Dorir_BaseEntry::Pair fldpairs[];

/// Compiler generated metadata object, accessed through this function.
const ZKMetaCntx& ctx() // avoid SIOF
{
   static const Dorir_BaseMsgEntry bme(msgpairs, 4);
   static const Dorir_BaseEntry be(fldpairs, 4);
   static const ZKMetaCntx _ctx(4400, bme, be, cn, "FIX.4.4");
   return _ctx;
}

} // namespace FIX4400

// Compiler generated metadata object accessible outside namespace through this function.
extern "C"
{
   const ZKMetaCntx& FIX4400_ctx() { return FIX4400::ctx(); }
}

} // namespace ZELK
)";

TEST_F(ClassesSource, SmallSchema)
{
   add_small_fields(model.fields);
   add_small_messages(model.messages);
   // The second member is the component's number; it must agree with the place the name takes in
   // cn.
   model.components.emplace("CommissionData", ComponentEntry{nullptr, 1});
   model.components.emplace("Instrument", ComponentEntry{nullptr, 2});
   const std::string text(write());
   EXPECT_EQ(after_preamble(text, "Dorir_classes.cpp"), with_separators(expected_body));
}

// The same fields give a count of 4 in SmallSchema and 5 here, where the fields option is on.
// fldpairs is declared extern without a size, so the generated code cannot work the count out
// itself and depends on this number.
TEST_F(ClassesSource, FieldsOptionCountsEveryField)
{
   add_small_fields(model.fields);
   add_small_messages(model.messages);
   run.settings.fields = true;
   EXPECT_NE(write().find("   static const Dorir_BaseEntry be(fldpairs, 5);\n"), std::string::npos);
}

TEST_F(ClassesSource, EmptyComponentsAndEscapedMessageText)
{
   model.messages.emplace("header", MessageSpec("header", false));
   MessageSpec odd("Odd", false);
   // Holds a backslash, a line break and two question marks before an equals sign. The escaped
   // question mark keeps this source from containing a trigraph itself, and the written literal
   // must break up the pair in the same way.
   odd.comment = "a\\b\nc?\?=";
   // The quote in the key must be escaped in the table. This entry is added second but expected
   // first, since 'U' sorts before 'h'.
   model.messages.emplace("U\"1", odd);
   run.settings.tabsize = 2;
   const std::string text(write());
   EXPECT_NE(text.find("const char *cn[] // Component names\n{\n  \"\",\n};\n"), std::string::npos);
   EXPECT_NE(text.find("{\n  { \"U\\\"1\", { Type2Type<FIX4400::Odd>(), \"Odd\",\n    \"a\\\\b\\nc?\\?=\" } },\n"
                       "  { \"header\", { Type2Type<FIX4400::header, bool>(), \"header\" } }\n}; // 2\n"),
             std::string::npos);
   EXPECT_NE(text.find("  static const Dorir_BaseMsgEntry bme(msgpairs, 2);\n"
                       "  static const Dorir_BaseEntry be(fldpairs, 0);\n"),
             std::string::npos);
}

} // namespace
} // namespace ZELK::testing
