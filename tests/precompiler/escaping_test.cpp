// Attribute values that are not plain text survive the round trip through the
// flattened file byte for byte.

#include "precompiler/flatten_fixture.hpp"

namespace ZELK {
namespace {

using Escaping = FlattenTest;

// A null element yields the marker instead of a crash, so a path that finds nothing shows up as a
// readable mismatch in the comparison.
std::string attr(const XmlElement *el, const std::string &name)
{
   std::string value("<absent>");
   if (el)
      el->GetAttr(name, value);
   return value;
}

TEST_F(Escaping, ValuesReadBackAsTheyWere)
{
   // The tab, newline and carriage return are written as character references because an XML
   // reader turns literal ones in an attribute into spaces.
   const auto root(read_text("odd.xml", R"(<fix major='4' minor='4'>
 <messages>
  <message name='M' msgtype='M' text='a&amp;b &lt;c&gt; &apos;q&apos; &quot;d&quot; t&#9;n&#10;r&#13; &#233;'>
   <component name='Odd &amp; &quot;x&quot; &apos;y&apos; &lt;z&gt;'/>
  </message>
 </messages>
 <components>
  <component name='Odd &amp; &quot;x&quot; &apos;y&apos; &lt;z&gt;'>
   <field name='F' required='Y'/>
  </component>
 </components>
 <fields>
  <field name='F' number='1' type='STRING'>
   <value enum='&apos;' description='it&apos;s &lt;&amp;&gt;'/>
  </field>
 </fields>
</fix>
)"));
   ASSERT_TRUE(root);
   const std::string text(flatten(*root));
   // Attributes copied from the schema are written in single quotes, so the apostrophe stays
   // escaped while the double quote becomes plain. Character 233 comes out as the single byte E9,
   // in line with the declared ISO-8859-1 encoding.
   EXPECT_NE(text.find("    <message msgtype='M' name='M' text='a&amp;b &lt;c&gt; &apos;q&apos; \"d\" "
                       "t&#9;n&#10;r&#13; \xE9' line='3'>\n"),
             std::string::npos)
      << text;
   // Entries of the component list use double quotes, so the escaping is the other way round.
   EXPECT_NE(text.find("    <component name=\"Odd &amp; &quot;x&quot; 'y' &lt;z&gt;\" id=\"1\"/>\n"), std::string::npos)
      << text;

   const auto back(read_text("odd.xml.p1", text));
   ASSERT_TRUE(back);
   const std::string name("Odd & \"x\" 'y' <z>");
   const std::string message_text("a&b <c> 'q' \"d\" t\tn\nr\r \xE9");
   // Checking the source tree first tells a reading error from a writing error.
   EXPECT_EQ(attr(root->find("fix/messages/message"), "text"), message_text);
   EXPECT_EQ(attr(back->find("fix/messages/message"), "text"), message_text);
   EXPECT_EQ(attr(back->find("fix/messages/message/field"), "component"), name);
   EXPECT_EQ(attr(back->find("fix/components/component"), "name"), name);
   const XmlElement *value(back->find("fix/fields/field/value"));
   EXPECT_EQ(attr(value, "enum"), "'");
   EXPECT_EQ(attr(value, "description"), "it's <&>");
}

} // namespace
} // namespace ZELK
