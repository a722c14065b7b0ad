// The shared FIX schemas flatten into files that read back whole.

#include <filesystem>

#include "precompiler/flatten_fixture.hpp"

namespace ZELK {
namespace {

using RealSchemas = FlattenTest;

// The caller owns the tree. Unlike read_text, this neither writes a file nor checks the reader's
// error count, so callers test the pointer before using it.
std::unique_ptr<XmlElement> read_shared(const std::string &name)
{
   return std::unique_ptr<XmlElement>(XmlElement::Factory(std::string(ZKC_SHARED_SCHEMAS) + "/" + name));
}

// The result is what find returns as the number of matches; the set is filled only because this
// form of find needs one.
int count_at(const XmlElement &root, const std::string &path)
{
   XmlElement::XmlSet found;
   return root.find(path, found);
}

TEST_F(RealSchemas, TransportAndApplicationMergeIntoOneReadableFile)
{
   // The schemas live outside the test folder, so their absence skips the test instead of failing
   // it.
   if (!std::filesystem::exists(std::string(ZKC_SHARED_SCHEMAS) + "/FIX50SP2.xml"))
      GTEST_SKIP() << "shared schemas not found in " << ZKC_SHARED_SCHEMAS;
   const auto fixt(read_shared("FIXT11.xml"));
   const auto app(read_shared("FIX50SP2.xml"));
   ASSERT_TRUE(fixt && app);

   // Passing false for nounique drops repeated field names, which is why field counts are not
   // compared here.
   const auto back(read_text("FIX50SP2.xml.p1", flatten(*fixt, *app, false)));
   ASSERT_TRUE(back);
   EXPECT_EQ(diagnostics.errors, 0u);
   EXPECT_EQ(count_at(*back, "fix/messages/message"),
             count_at(*fixt, "fix/messages/message") + count_at(*app, "fix/messages/message"));
   // Only the application's components are listed, so the transport's are not added to the sum as
   // its messages are.
   EXPECT_EQ(count_at(*back, "fix/components/component"), count_at(*app, "fix/components/component"));
   std::string type;
   EXPECT_TRUE(back->GetAttr("type", type));
   // The root's attributes come from the transport schema.
   EXPECT_EQ(type, "FIXT");
   // no component reference is left, and every field reference knows its line
   EXPECT_EQ(count_at(*back, "fix/messages/message/component"), 0);
   // The path reaches only fields directly under a message, not those inside groups.
   XmlElement::XmlSet refs;
   back->find("fix/messages/message/field", refs);
   for (const XmlElement *ref : refs)
   {
      std::string line;
      ASSERT_TRUE(ref->GetAttr("line", line)) << ref->GetLineNumber();
   }
}

TEST_F(RealSchemas, OneSchemaKeepsEveryMessageAndField)
{
   if (!std::filesystem::exists(std::string(ZKC_SHARED_SCHEMAS) + "/FIX44.xml"))
      GTEST_SKIP() << "shared schemas not found in " << ZKC_SHARED_SCHEMAS;
   const auto root(read_shared("FIX44.xml"));
   ASSERT_TRUE(root);
   const auto back(read_text("FIX44.xml.p1", flatten(*root)));
   ASSERT_TRUE(back);
   EXPECT_EQ(diagnostics.errors, 0u);
   EXPECT_EQ(count_at(*back, "fix/messages/message"), count_at(*root, "fix/messages/message"));
   // With a single schema, each field definition and value is expected to survive, so the counts
   // must match exactly.
   EXPECT_EQ(count_at(*back, "fix/fields/field"), count_at(*root, "fix/fields/field"));
   EXPECT_EQ(count_at(*back, "fix/fields/field/value"), count_at(*root, "fix/fields/field/value"));
}

} // namespace
} // namespace ZELK
