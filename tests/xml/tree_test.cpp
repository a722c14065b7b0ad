// Elements read from a stream, path search, the dump and the utilities.

#include "xml/xml_test_files.hpp"

#include "engine/utilities.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <vector>

using namespace ZELK;
using namespace xmltest;

namespace {

// What is kept of each element, copied out because the element itself lasts for one round of the
// loop. good_after tells whether a loop that tests the stream would go on to read another.
struct StreamRead
{
   std::string tag;
   int line;
   int children;
   int errors;
   bool good_after;
};

/// Reads the stream the way the custom field loop does.
std::vector<StreamRead> read_all(const std::string &text, std::string &errors)
{
   std::istringstream is(text);
   std::vector<StreamRead> got;
   testing::internal::CaptureStderr();
   // The bound of 10 ends the loop should the stream never stop being good; the cases expect far
   // fewer elements.
   while (is.good() && got.size() < 10)
   {
      // The constructor takes one element off the stream and leaves the rest for the next round.
      const XmlElement el(is, 0, nullptr, 0, 0, nullptr);
      got.push_back({el.GetTagName(), el.GetLineNumber(), el.GetChildCount(), el.GetErrorCount(), is.good()});
   }
   errors = testing::internal::GetCapturedStderr();
   return got;
}

} // namespace

TEST(XmlStream, ElementsOneByOne)
{
   struct Case
   {
      std::string text;
      std::vector<std::pair<std::string, int>> tags_lines; // "" is the trailing empty element
      const char *errors;
   } const cases[] = {
      {"<f a='1'/><f a='2'><v/></f>", {{"f", 1}, {"f", 1}}, ""},
      {"<f a='1'/>\n<g>\n<v/>\n</g>\n  ", {{"f", 1}, {"g", 2}, {"", 4}}, ""},
      {"\n<f/> ", {{"f", 2}, {"", 2}}, ""},
      {"<f/>", {{"f", 1}}, ""},
      {"", {{"", 1}}, ""},
      {"<f a='1'>\n<g></f>\n<h/>", {{"f", 1}}, "xfields:2: error: mismatched tag\n"},
      {"<f/>\n<g a=1/>", {{"f", 1}, {"", 1}}, "xfields:2: error: not well-formed (invalid token)\n"},
      {"<f/>x", {{"f", 1}, {"", 1}}, "xfields:1: error: syntax error\n"},
      // an element longer than one read of the stream
      {"<f v='" + std::string(200000, 'x') + "'>\n<v/>\n</f>\n<g/>\n", {{"f", 1}, {"g", 4}, {"", 4}}, ""},
   };
   for (const auto &c : cases)
   {
      std::string errors;
      const auto got = read_all(c.text, errors);
      EXPECT_EQ(errors, c.errors) << c.text.substr(0, 40);
      ASSERT_EQ(got.size(), c.tags_lines.size()) << c.text.substr(0, 40);
      for (std::size_t i = 0; i < got.size(); ++i)
      {
         EXPECT_EQ(got[i].tag, c.tags_lines[i].first) << c.text.substr(0, 40) << " #" << i;
         EXPECT_EQ(got[i].line, c.tags_lines[i].second) << c.text.substr(0, 40) << " #" << i;
         // The stream must stay good up to the last element and not after it, also when an error
         // ended the reading: the h after the mismatched tag is never read.
         EXPECT_EQ(got[i].good_after, i + 1 < got.size()) << c.text.substr(0, 40) << " #" << i;
      }
      // Only the last element can carry the error, as nothing is read after it.
      const bool malformed = *c.errors != '\0';
      EXPECT_EQ(got.back().errors, malformed ? 1 : 0) << c.text.substr(0, 40);
   }
}

TEST(XmlStream, ChildrenAndAttributesOfAStreamElement)
{
   std::istringstream is("<field number='5001' name='X&amp;Y'>\n <value enum='A'/>\n <value enum='B'/>\n</field>");
   const XmlElement f(is, 0, nullptr, 0, 0, nullptr);
   // Nothing follows the end tag, so the stream has ended already and a caller's loop would not
   // meet an empty element.
   EXPECT_FALSE(is.good());
   EXPECT_EQ(f.GetErrorCount(), 0);
   std::string name;
   ASSERT_TRUE(f.GetAttr("name", name));
   EXPECT_EQ(name, "X&Y");
   XmlElement::XmlSet values;
   // The path starts with the element itself, so "field" has to be its first step.
   EXPECT_EQ(f.find("field/value", values), 2);
   EXPECT_EQ((*values.rbegin())->GetLineNumber(), 3);
   EXPECT_EQ((*values.rbegin())->GetPositionNumber(), 2);
}

TEST(XmlFind, PathsAndAttributeFilter)
{
   const Tree root =
      read_text("find.xml", "<fix>\n"
                            " <fields><field name='A' n='1'/><field name='B'/><field name='A' n='2'/></fields>\n"
                            " <messages name='A'><message name='A'><field name='A' n='3'/></message></messages>\n"
                            " <fields><field name='C'/></fields>\n"
                            "</fix>\n");
   const std::string name = "name", a = "A", none = "Z", n = "n";
   struct Case
   {
      const char *path;
      // A null atag means no filter; an atag with a null aval asks only that the attribute be
      // there.
      const std::string *atag, *aval;
      int count;
      const char *first_n; // n of the first match, "" when it has none, null for no match
   } const cases[] = {
      {"fix/fields/field", nullptr, nullptr, 4, "1"},
      {"fix/fields/field", &name, &a, 2, "1"},
      {"fix/fields/field", &name, &none, 0, nullptr},
      {"fix/fields/field", &n, nullptr, 2, "1"}, // attribute present, any value
      {"fix/messages/message/field", &name, &a, 1, "3"},
      {"fix/messages/message", &n, nullptr, 0, nullptr}, // the filter is on the last step only
      {"fix/fields", nullptr, nullptr, 2, ""},
      {"fix", nullptr, nullptr, 1, ""},
      {"fields/field", nullptr, nullptr, 0, nullptr}, // the first step is the element itself
      {"fix/field", nullptr, nullptr, 0, nullptr},
      {"", nullptr, nullptr, 0, nullptr},
   };
   for (const auto &c : cases)
   {
      XmlElement::XmlSet found;
      EXPECT_EQ(root->find(c.path, found, c.atag, c.aval), c.count) << c.path;
      EXPECT_EQ(static_cast<int>(found.size()), c.count) << c.path;
      const XmlElement *first = root->find(c.path, c.atag, c.aval);
      // The other overload returns the first match in document order, or null. The test stops here
      // on a mismatch, since c.first_n is used below whenever there is a match.
      ASSERT_EQ(first != nullptr, c.first_n != nullptr) << c.path;
      if (first)
      {
         EXPECT_EQ(first, *found.begin()) << c.path;
         // Left empty when the match has no n, which is what "" in the table stands for.
         std::string value;
         first->GetAttr("n", value);
         EXPECT_EQ(value, c.first_n) << c.path;
      }
   }

   // the set keeps what it had; the count is this call's
   XmlElement::XmlSet found;
   EXPECT_EQ(root->find("fix/fields/field", found, &name, &a), 2);
   // The first call put in two of these four, so the set grows to 4 and not 6, while the call
   // still counts all it matched. The last argument replaces the slash between steps.
   EXPECT_EQ(root->find("fix.fields.field", found, nullptr, nullptr, '.'), 4);
   EXPECT_EQ(found.size(), 4u);
}

TEST(XmlAccess, AttributesAndChildren)
{
   const Tree root = read_text("access.xml", "<a z='1' b='2' m=''><c/></a>");
   // A failed GetAttr must not touch the caller's value, so that a default set beforehand
   // survives.
   std::string value = "kept";
   EXPECT_FALSE(root->GetAttr("x", value));
   EXPECT_EQ(value, "kept");
   // An empty attribute is present: the call succeeds and overwrites the value.
   EXPECT_TRUE(root->GetAttr("m", value));
   EXPECT_EQ(value, "");
   std::string names;
   // Attributes come sorted by name, not in the order z, b, m in which the file has them.
   for (const auto &attr : *root->GetAttributes())
      names += attr.first;
   EXPECT_EQ(names, "bmz");
   const XmlElement *c = *root->GetChildElements()->begin();
   // Elements without attributes or children point to shared empty containers, so callers can loop
   // over the result without a null check.
   EXPECT_EQ(c->GetAttributes(), &XmlElement::emptyattrs_);
   EXPECT_EQ(c->GetChildElements(), &XmlElement::emptyset_);
   EXPECT_EQ(c->GetChildCount(), 0);
}

// The dump puts values in single quotes, so an apostrophe is escaped and a double quote is not.
// Tab and newline are written as references because an XML parser turns the plain characters in an
// attribute into spaces. The Latin-1 byte goes out unchanged.
TEST(XmlDump, IndentedWithEscapedAttributes)
{
   const Tree root =
      read_text("dump.xml", "<fix major='4'>\n<fields><field q='&apos;&quot;' v='a&amp;b&lt;&gt;&#9;&#10;\xE9'/>"
                            "</fields><e/></fix>");
   std::ostringstream os;
   os << *root;
   EXPECT_EQ(os.str(), "<fix major='4'>\n"
                       "  <fields>\n"
                       "    <field q='&apos;\"' v='a&amp;b&lt;&gt;&#9;&#10;\xE9'/>\n"
                       "  </fields>\n"
                       "  <e/>\n"
                       "</fix>\n");
}

TEST(Utilities, StringsAndPaths)
{
   struct Case
   {
      // Lambdas without captures convert to this one pointer type, so functions with different
      // parameters share a table. Each works on its own copy of the input.
      std::string (*apply)(std::string);
      const char *in, *out;
   } const cases[] = {
      {[](std::string s) { return InPlaceStrToUpper(s); }, "abc_Xyz9-\xE9", "ABC_XYZ9-\xE9"},
      {[](std::string s) { return InPlaceStrToUpper(s); }, "", ""},
      {[](std::string s) { return InPlaceReplaceInSet("abc_", s, '_'); }, "a-b c\xE9z_", "a_b_c___"},
      {[](std::string s) { return CheckAddTrailingSlash(s); }, "out", "out/"},
      {[](std::string s) { return CheckAddTrailingSlash(s); }, "out/", "out/"},
      {[](std::string s) { return CheckAddTrailingSlash(s); }, "", "/"},
   };
   for (const auto &c : cases)
      EXPECT_EQ(c.apply(c.in), c.out) << c.in;

   // The table works on copies and cannot show this: the function changes its argument and returns
   // a reference to that same string.
   std::string s = "ab";
   EXPECT_EQ(&InPlaceStrToUpper(s), &s); // in place
}

TEST(Utilities, TimeAndPackageTexts)
{
   std::string when;
   GetTimeAsStringMS(when, nullptr, 0, false);
   ASSERT_EQ(when.size(), 19u) << when;
   // The zeros of the pattern mark where a digit must stand; at every other place there must be
   // none.
   for (std::size_t i = 0; i < when.size(); ++i)
      EXPECT_EQ(std::string("0000-00-00 00:00:00")[i] == '0', std::isdigit(static_cast<unsigned char>(when[i])) != 0)
         << when;

   const auto info = package_info();
   EXPECT_EQ(info.at("name"), "zkc");
   EXPECT_FALSE(info.at("version").empty());
   EXPECT_TRUE(info.count("build type") && info.count("compiler"));
   const std::string line = Session::copyright_string();
   // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
   EXPECT_EQ(line.rfind("zkc " + info.at("version") + " (", 0), 0u) << line;
   EXPECT_EQ(line.find('\n'), std::string::npos);
}
