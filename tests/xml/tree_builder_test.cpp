// The tree built alongside a text, against the reader's tree of that text.

#include "xml/xml_test_files.hpp"

#include "engine/xml_reader.hpp"
#include "engine/xml_tree_builder.hpp"
#include "same_tree.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace ZELK;
using namespace xmltest;

namespace {

// Attributes are appended in the order listed, so a test can pass them unsorted, such as required
// before name, and see that the builder's tree still matches the reader's.
XmlElement::XmlAttrs attrs(std::initializer_list<std::pair<const char *, const char *>> list)
{
   XmlElement::XmlAttrs out;
   for (const auto &[name, value] : list)
      out.emplace_back(name, value);
   return out;
}

} // namespace

TEST(XmlTreeBuilder, BuildsTheTreeTheReaderReads)
{
   // The text and the calls below must agree line by line, since the trees are compared by line
   // number. skip_line stands for the declaration, and each open, add_empty and close for one
   // line: 13 calls for 13 lines. The group without children still takes two.
   const char *const text = "<?xml version='1.0' encoding='ISO-8859-1'?>\n"
                            "<fix major='4' line='1'>\n"
                            "  <messages>\n"
                            "    <message name='A' b='&lt;&#9;x'>\n"
                            "      <field required='N' name='F'/>\n"
                            "      <group name='G'>\n"
                            "      </group>\n"
                            "    </message>\n"
                            "  </messages>\n"
                            "  <components>\n"
                            "    <component name=\"C\" id=\"1\"/>\n"
                            "  </components>\n"
                            "</fix>\n";
   XmlTreeBuilder built;
   built.skip_line();
   built.open("fix", attrs({{"major", "4"}, {"line", "1"}}));
   built.open("messages", {});
   // The builder takes values as the reader would return them, so the references in the text
   // become a plain "<" and a tab here.
   built.open("message", attrs({{"name", "A"}, {"b", "<\tx"}}));
   built.add_empty("field", attrs({{"required", "N"}, {"name", "F"}}));
   built.open("group", attrs({{"name", "G"}}));
   built.close();
   built.close();
   built.close();
   built.open("components", {});
   built.add_empty("component", attrs({{"name", "C"}, {"id", "1"}}));
   built.close();
   built.close();
   ASSERT_TRUE(built.exact());
   // The root is handed over to the caller, who frees it.
   const std::unique_ptr<XmlElement> tree(built.take_root());
   const std::unique_ptr<XmlElement> back(read_text("built.xml", text));
   ASSERT_TRUE(tree && back);
   EXPECT_TRUE(zkctest::same_tree(*tree, *back));
}

// What reading the text back could give otherwise: the caller then reads the file.
TEST(XmlTreeBuilder, NotExactWhereTheReaderCouldDiffer)
{
   // An element is still open, so the text would be incomplete.
   XmlTreeBuilder open_left;
   open_left.open("fix", {});
   EXPECT_FALSE(open_left.exact());

   // The reader keeps the first root and reports an error for the second.
   XmlTreeBuilder two_roots;
   two_roots.add_empty("fix", {});
   two_roots.add_empty("fix", {});
   EXPECT_FALSE(two_roots.exact());

   XmlTreeBuilder latin_name;
   latin_name.add_empty("fix", attrs({{"na\xEFve", "1"}}));
   EXPECT_FALSE(latin_name.exact());

   // With no element at all the reader would report an error.
   XmlTreeBuilder none;
   EXPECT_FALSE(none.exact());

   // The deepest nesting the reader accepts is still exact; one level more is not, because the
   // reader stops there with an error.
   for (const int levels : {XmlReader::max_level, XmlReader::max_level + 1})
   {
      XmlTreeBuilder deep;
      for (int i = 0; i < levels; ++i)
         deep.open("a", {});
      for (int i = 0; i < levels; ++i)
         deep.close();
      EXPECT_EQ(deep.exact(), levels == XmlReader::max_level) << levels;
   }
}
