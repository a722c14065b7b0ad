// The readers every pass shares: integers at and beyond the edges of int, every
// spelling of a flag, the source line, names.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <sstream>
#include <string>

#include "common/attributes.hpp"
#include "engine/xml_element.hpp"

namespace ZELK {
namespace {

/// The first element of the text, its line being the line it starts on.
std::unique_ptr<XmlElement> element(const std::string &text)
{
   // The stream ends with this call while the element lives on, so the whole element has to be
   // read during construction.
   std::istringstream is(text);
   auto el(std::make_unique<XmlElement>(is, 0, nullptr, 0, 0, nullptr));
   // A parse error fails the test but does not end it; the element is still returned, and the text
   // shows which input was wrong.
   EXPECT_EQ(el->GetErrorCount(), 0) << text;
   return el;
}

// Takes values on both sides of each limit: 2147483647 is read, 2147483648 is refused. The limits
// are those of a 32-bit int. Leading white space and a sign are accepted and reading stops at the
// first character that is no digit, so "0x10" gives 0.
TEST(ParseLeadingInt, EdgesOfIntAndWhatStopsTheDigits)
{
   struct Case
   {
      // The value counts only when read is true.
      const char *text;
      bool read;
      int value;
   } const cases[] = {
      {"0", true, 0},
      {"2147483647", true, INT_MAX},
      {"-2147483648", true, INT_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"9223372036854775808", false, 0}, // beyond long as well
      {"-9223372036854775809", false, 0},
      {"99999999999999999999", false, 0},
      {"+7", true, 7},
      {"  \t\n42", true, 42},
      {"12abc", true, 12},
      {"12 34", true, 12},
      {"0x10", true, 0},
      {"007", true, 7},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"abc", false, 0},
      {"- 1", false, 0},
   };
   for (const Case &c : cases)
   {
      // No case has this number as its value, so a refused text that still stored something, even
      // 0, would show.
      int value(-12345);
      EXPECT_EQ(parse_leading_int(c.text, value), c.read) << '"' << c.text << '"';
      EXPECT_EQ(value, c.read ? c.value : -12345) << '"' << c.text << "\": unchanged when not read";
   }
}

TEST(AttrFlag, EverySpelling)
{
   // true: "true", "yes" or "y" in any letter case, or exactly "1"; anything else false
   for (const char *yes : {"true", "TRUE", "True", "tRuE", "yes", "YES", "Yes", "yEs", "y", "Y", "1"})
   {
      // The default is the opposite of the expected result, here and in the loop below, so a
      // reader that merely returned the default would fail.
      EXPECT_TRUE(attr_flag(*element(std::string("<f required='") + yes + "'/>"), "required", false)) << yes;
   }
   // A value that is present but empty or unknown is false and does not fall back to the default.
   // Blanks around a word also make it false.
   for (const char *no : {"false", "no", "N", "n", "0", "01", "1.0", "2", "", " yes", "yes ", "t", "ye", "on", "Yes!"})
   {
      EXPECT_FALSE(attr_flag(*element(std::string("<f required='") + no + "'/>"), "required", true)) << no;
   }
   // absent: the default, whichever it is
   EXPECT_TRUE(attr_flag(*element("<f other='Y'/>"), "required", true));
   EXPECT_FALSE(attr_flag(*element("<f other='Y'/>"), "required", false));
}

TEST(AttrInt, DefaultWhenAbsentOrNoNumber)
{
   // The value of c is one above the largest int, so it takes the default like the word in b; d
   // stops at the blank and gives -3.
   const auto el(element("<f a='12' b='x' c='2147483648' d='-3 apples'/>"));
   EXPECT_EQ(attr_int(*el, "a", 5), 12);
   EXPECT_EQ(attr_int(*el, "b", 5), 5);
   EXPECT_EQ(attr_int(*el, "c", 5), 5);
   EXPECT_EQ(attr_int(*el, "d", 5), -3);
   EXPECT_EQ(attr_int(*el, "e", 5), 5);
}

TEST(SourceLine, TheLineAttributeWhenNumericElseTheElementsOwn)
{
   EXPECT_EQ(source_line(*element("\n\n<f line='57'/>")), 57);
   EXPECT_EQ(source_line(*element("\n\n<f/>")), 3);
   EXPECT_EQ(source_line(*element("\n\n<f line='x'/>")), 3);
   EXPECT_EQ(source_line(*element("\n\n<f line='99999999999'/>")), 3);
}

TEST(TrimBlanks, BlanksAndTabsAtBothEnds)
{
   // A text of blanks alone comes back unchanged rather than empty, and line breaks are not
   // trimmed.
   const std::pair<std::string, std::string> cases[] = {
      {" \tName\t ", "Name"}, {"Two words", "Two words"}, {"  ", "  "}, {"", ""}, {"\nName\n", "\nName\n"}};
   for (auto [text, trimmed] : cases)
      EXPECT_EQ(trim_blanks(text), trimmed);
}

TEST(Identifiers, SpellingAndKeywords)
{
   for (const char *name : {"a", "_", "Side", "No_Party9", "_Z"})
   {
      EXPECT_TRUE(has_identifier_spelling(name)) << name;
      EXPECT_TRUE(is_cpp_identifier(name)) << name;
   }
   // Keywords are where the two checks differ: they are spelled like identifiers but cannot name
   // anything in C++. This matters to detect_version, which uses the stricter check for a
   // namespace name.
   for (const char *keyword : {"int", "class", "namespace", "xor_eq", "co_await"})
   {
      EXPECT_TRUE(has_identifier_spelling(keyword)) << keyword;
      EXPECT_FALSE(is_cpp_identifier(keyword)) << keyword;
   }
   // Covers the empty text, a leading digit, punctuation, a blank, bytes outside ASCII and a
   // dollar sign, which some compilers would accept in a name.
   for (const char *other : {"", "9a", "a-b", "a.b", "a b", "\xe9t\xe9", "Int32$"})
   {
      EXPECT_FALSE(has_identifier_spelling(other)) << other;
      EXPECT_FALSE(is_cpp_identifier(other)) << other;
   }
}

} // namespace
} // namespace ZELK
