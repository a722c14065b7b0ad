// The version texts of Repository and Orchestra files, read into their parts.

#include <gtest/gtest.h>

#include "import/schema/version.hpp"

namespace ZELK {
namespace {

// One version text and what the parser should make of it. A row with named false stops after the
// parse result, so its empty type and zeros are filler and are not compared.
struct VersionCase
{
   const char *text;
   bool named;
   const char *type;
   // A text with no service pack gives 0, and one with no extension pack gives -1: FIX.4.4 reads
   // as 4, 4, 0, -1, while FIX.5.0SP2_EP247 reads as 5, 0, 2, 247.
   int major, minor, servicepack, extension_pack;
};

// GoogleTest finds this by argument-dependent lookup, so a failing row shows its version text
// instead of the raw bytes of the struct.
void PrintTo(const VersionCase &c, std::ostream *os) { *os << c.text; }

class VersionText : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(VersionText, ReadsItsPartsOrNone)
{
   const VersionCase &c = GetParam();
   FixVersion version;
   ASSERT_EQ(parse_fix_version(c.text, version), c.named);
   if (!c.named)
      return;
   EXPECT_EQ(version.type, c.type);
   EXPECT_EQ(version.major, c.major);
   EXPECT_EQ(version.minor, c.minor);
   EXPECT_EQ(version.servicepack, c.servicepack);
   EXPECT_EQ(version.extension_pack, c.extension_pack);
}

INSTANTIATE_TEST_SUITE_P(
   Texts, VersionText,
   ::testing::Values(
      VersionCase{"FIX.4.4", true, "FIX", 4, 4, 0, -1}, VersionCase{"FIX.5.0SP2", true, "FIX", 5, 0, 2, -1},
      VersionCase{"FIX.5.0SP2_EP247", true, "FIX", 5, 0, 2, 247}, VersionCase{"FIXT.1.1", true, "FIXT", 1, 1, 0, -1},
      VersionCase{"FIX.Latest_EP269", true, "FIX", 5, 0, 2, 269}, VersionCase{"FIX.Latest", true, "FIX", 5, 0, 2, -1},
      // numbers too long for an int are no version, not a wrapped one
      VersionCase{"FIX.99999999999.4", false, "", 0, 0, 0, 0},
      VersionCase{"FIX.4.4_EP99999999999", false, "", 0, 0, 0, 0},
      VersionCase{"FIX.4.4SP99999999999", false, "", 0, 0, 0, 0}, VersionCase{"1.0", false, "", 0, 0, 0, 0},
      VersionCase{"FIX.-4.4", false, "", 0, 0, 0, 0}, VersionCase{"FIX. 4.4", false, "", 0, 0, 0, 0},
      VersionCase{"FIX.4.4SP", false, "", 0, 0, 0, 0}, VersionCase{"FIX.4.4_EP", false, "", 0, 0, 0, 0},
      VersionCase{"FIX.4.4x", false, "", 0, 0, 0, 0}, VersionCase{"ABCDEFGH.4.4", false, "", 0, 0, 0, 0}));

// Being readable and being published are separate questions: FIX.4.5 parses without trouble into 4
// and 5, yet is_published_version refuses it. An extension pack is accepted on 5.0SP1, 5.0SP2 and
// Latest here, but not on 4.4 or FIXT.1.1.
TEST(VersionText, NamesAPublishedVersionOrNone)
{
   const struct
   {
      const char *text;
      bool published;
   } cases[] = {{"FIX.4.0", true},         {"FIX.4.4", true},          {"FIX.5.0", true},
                {"FIX.5.0SP1_EP97", true}, {"FIX.5.0SP2_EP247", true}, {"FIX.Latest_EP269", true},
                {"FIXT.1.1", true},        {"FIX.4.5", false},         {"FIX.4.9", false},
                {"FIX.3.9", false},        {"FIX.4.4SP1", false},      {"FIX.4.4_EP1", false},
                {"FIX.5.1", false},        {"FIX.5.0SP3", false},      {"FIX.6.0", false},
                {"FIXT.1.2", false},       {"FIXT.1.1_EP1", false},    {"FAST.1.1", false}};
   for (const auto &c : cases)
   {
      FixVersion version;
      // Unpublished texts must parse as well; the assertion stops the test otherwise, since the
      // check below needs a filled version.
      ASSERT_TRUE(parse_fix_version(c.text, version)) << c.text;
      EXPECT_EQ(is_published_version(version), c.published) << c.text;
   }
}

} // namespace
} // namespace ZELK
