// The bound on expansion: components used twice at each of many levels stop the first
// pass soon after the activation size, with an error at the component being expanded.

#include <regex>
#include <sstream>
#include <streambuf>

#include "precompiler/flatten_fixture.hpp"

namespace ZELK {
namespace {

/// Counts what is written and keeps only its last bytes.
class CountingBuf : public std::streambuf
{
public:
   std::uint64_t count = 0;
   std::string tail;

protected:
   int_type overflow(int_type c) override
   {
      if (!traits_type::eq_int_type(c, traits_type::eof()))
      {
         const char ch(traits_type::to_char_type(c));
         xsputn(&ch, 1);
      }
      return traits_type::not_eof(c);
   }
   std::streamsize xsputn(const char *s, std::streamsize n) override
   {
      count += static_cast<std::uint64_t>(n);
      tail.append(s, static_cast<std::size_t>(n));
      if (tail.size() > 64)
         tail.erase(0, tail.size() - 64);
      return n;
   }
};

/// A message referring to component prefix+"0"; component i refers twice to component
/// i + 1, and the last holds a field: 2^(levels - 1) copies of it.
std::string fan_out(const std::string &prefix, unsigned levels)
{
   std::string text;
   for (unsigned i = 0; i < levels; ++i)
   {
      const std::string next(prefix + std::to_string(i + 1));
      text += "  <component name='" + prefix + std::to_string(i) + "'>\n";
      if (i + 1 < levels)
         text += "   <component name='" + next + "' required='Y'/>\n   <component name='" + next + "' required='N'/>\n";
      else
         text += "   <field name='TestReqID' required='N'/>\n";
      text += "  </component>\n";
   }
   return text;
}

std::string fan_out_schema(const std::string &root_attributes, const std::string &prefix, unsigned levels)
{
   return "<fix " + root_attributes +
          ">\n <header>\n  <field name='BeginString' required='Y'/>\n </header>\n"
          " <messages>\n  <message name='M" +
          prefix + "' msgtype='0'>\n   <component name='" + prefix +
          "0' required='Y'/>\n  </message>\n </messages>\n <components>\n" + fan_out(prefix, levels) +
          " </components>\n <fields>\n  <field number='112' name='TestReqID' type='STRING'/>\n </fields>\n</fix>\n";
}

using ExpansionBoundTest = FlattenTest;

/// The error names a component, at a line of the schema that refers to it.
void expect_located_at_a_reference(const std::string &err, const std::string &schema, const std::string &file)
{
   static const std::regex form("t\\.xml:([0-9]+): error: Flattened schema exceeds 100 times the size of "
                                "the input while expanding component '([A-Z][0-9]+)'\n");
   std::smatch match;
   ASSERT_TRUE(std::regex_match(err, match, form)) << err;
   std::istringstream lines(schema);
   std::string line;
   for (int n = std::stoi(match[1]); n > 0; --n)
      std::getline(lines, line);
   EXPECT_NE(line.find("<component name='" + match[2].str() + "'"), std::string::npos)
      << file << " line " << match[1] << ": " << line;
}

TEST_F(ExpansionBoundTest, FanOutStopsSoonAfterTheActivationSize)
{
   const std::string schema(fan_out_schema("major='4' minor='4'", "C", 30));
   const auto root(read_text("fan.xml", schema));
   ASSERT_TRUE(root);
   CountingBuf written;
   std::ostream os(&written);
   EXPECT_EQ(write_flattened_schema(*root, os, diagnostics, nullptr, schema.size()), 1);
   expect_located_at_a_reference(errors.str(), schema, "fan.xml");
   EXPECT_EQ(diagnostics.errors, 1u);
   EXPECT_GT(written.count, ExpansionBound::activation_size);
   EXPECT_LT(written.count, ExpansionBound::activation_size + (1u << 20));
}

TEST_F(ExpansionBoundTest, TheBoundSpansBothSchemas)
{
   // each schema alone expands to about 35 MiB; together they pass the activation size,
   // which the application's messages reach
   const std::string transport(fan_out_schema("type='FIXT' major='1' minor='1'", "T", 20));
   const std::string application(fan_out_schema("major='5' minor='0'", "A", 20));
   const auto fixt_root(read_text("fixt.xml", transport)), root(read_text("app.xml", application));
   ASSERT_TRUE(fixt_root && root);
   CountingBuf written;
   std::ostream os(&written);
   EXPECT_EQ(write_flattened_schema_with_transport(*fixt_root, *root, os, false, diagnostics), 1);
   const std::string err(errors.str());
   EXPECT_NE(err.find("component 'A"), std::string::npos) << err;
   expect_located_at_a_reference(err, application, "app.xml");
   EXPECT_GT(written.count, ExpansionBound::activation_size);
}

TEST_F(ExpansionBoundTest, ALargerInputRaisesTheBound)
{
   // about 70 MiB of expanded text: past the activation size, within 100 times 1 MiB
   const std::string schema(fan_out_schema("major='4' minor='4'", "C", 21));
   const auto root(read_text("fan21.xml", schema));
   ASSERT_TRUE(root);
   {
      CountingBuf written;
      std::ostream os(&written);
      EXPECT_EQ(write_flattened_schema(*root, os, diagnostics, nullptr, schema.size()), 1);
      expect_located_at_a_reference(errors.str(), schema, "fan21.xml");
   }
   Diagnostics next;
   CountingBuf written;
   std::ostream os(&written);
   EXPECT_EQ(write_flattened_schema(*root, os, next, nullptr, 1u << 20), 0);
   EXPECT_EQ(next.errors, 0u);
   EXPECT_GT(written.count, ExpansionBound::activation_size);
   const std::string end("</components>\n</fix>\n");
   EXPECT_EQ(written.tail.substr(written.tail.size() - end.size()), end);
}

TEST(ExpansionBoundLimit, MultipleOfTheInputPastTheActivationSize)
{
   const std::uint64_t mib(1u << 20), most(~std::uint64_t(0));
   const struct
   {
      std::uint64_t input_size, limit;
   } cases[] = {{0, 64 * mib},          {mib / 2, 64 * mib},
                {mib, 100 * mib},       {most / 100, most / 100 * 100}, // the largest input whose multiple fits
                {most / 100 + 1, most}, {most / 50, most}};
   for (const auto &c : cases)
      EXPECT_EQ(ExpansionBound(c.input_size).limit, c.limit) << c.input_size;
}

TEST_F(ExpansionBoundTest, TextOfExactlyTheLimitGoesOnAByteMoreStops)
{
   const ComponentsByName none;
   std::ostringstream os;
   ExpansionBound bound(0);
   Expansion x(none, os, bound, diagnostics);
   bound.written = bound.limit;
   EXPECT_FALSE(stop_at_bound(x));
   EXPECT_FALSE(bound.exceeded);
   EXPECT_EQ(diagnostics.errors, 0u);
   ++bound.written;
   EXPECT_TRUE(stop_at_bound(x));
   EXPECT_TRUE(bound.exceeded);
   // no component was expanded: the whole schema is named
   EXPECT_EQ(errors.str(), "t.xml: error: Flattened schema exceeds 100 times the size of the input while expanding "
                           "component ''\n");
   EXPECT_EQ(diagnostics.errors, 1u);
}

} // namespace
} // namespace ZELK
