// Component references that cannot be expanded, repeated and unnamed definitions,
// and a long chain of components.

#include <algorithm>

#include "precompiler/flatten_fixture.hpp"

namespace ZELK {
namespace {

using ComponentExpansion = FlattenTest;

TEST_F(ComponentExpansion, UnknownAndRecursiveReferencesAreReportedAndSkipped)
{
   const auto root(read_text("cycles.xml", R"(<fix major='4' minor='4'>
 <messages>
  <message name='M' msgtype='M'>
   <component name='Nope' required='Y'/>
   <component name='A' required='Y'/>
   <component name='Self'/>
   <component name='Twice'/>
  </message>
 </messages>
 <components>
  <component name='A'>
   <field name='FA' required='Y'/>
   <group name='NoB' required='Y'>
    <component name='B' required='Y'/>
   </group>
  </component>
  <component name='B'>
   <field name='FB' required='Y'/>
   <component name='A' required='Y'/>
  </component>
  <component name='Self'>
   <component name='Self'/>
   <field name='FS' required='Y'/>
  </component>
  <component name='Twice'>
   <component name='Leaf'/>
   <component name='Leaf'/>
  </component>
  <component name='Leaf'>
   <field name='FL' required='Y'/>
  </component>
  <component/>
  <component name='Leaf'>
   <field name='Second' required='Y'/>
  </component>
 </components>
 <fields/>
</fix>
)"));
   ASSERT_TRUE(root);
   const std::string text(flatten(*root));
   EXPECT_EQ(errors.str(), "t.xml:4: error: Could not find component 'Nope'\n"
                           "t.xml:19: error: Recursive component reference 'A'\n"
                           "t.xml:22: error: Recursive component reference 'Self'\n");
   // Three errors do not stop the pass: the text compared next is a complete schema.
   EXPECT_EQ(diagnostics.errors, 3u);
   // a component used twice side by side is no cycle; a repeated name keeps its
   // first definition and an unnamed definition is not listed
   EXPECT_EQ(text, R"(<?xml version='1.0' encoding='ISO-8859-1'?>
<fix major='4' minor='4' line='1'>
  <messages>
    <message msgtype='M' name='M' line='3'>
      <field name='FA' required='Y' line='12' component='A'/>
      <group name='NoB' required='Y' line='13' component='A'>
        <field name='FB' required='Y' line='18' component='B'/>
      </group>
      <field name='FS' required='N' line='23' component='Self'/>
      <field name='FL' required='N' line='30' component='Leaf'/>
      <field name='FL' required='N' line='30' component='Leaf'/>
    </message>
  </messages>
  <fields>
  </fields>
  <components>
    <component name="A" id="1"/>
    <component name="B" id="2"/>
    <component name="Leaf" id="3"/>
    <component name="Self" id="4"/>
    <component name="Twice" id="5"/>
  </components>
</fix>
)");
}

// Runs a one-field component through a message once for each spelling. The field itself is marked
// required='Y', so an N in the output can only come from the reference.
TEST_F(ComponentExpansion, AReferenceIsRequiredByEverySpellingOfAFlag)
{
   // at message level the reference's own flag decides whether the fields it brings stay required
   const std::pair<const char *, const char *> cases[] = {{"Y", "Y"},   {"y", "Y"},    {"yes", "Y"},  {"YES", "Y"},
                                                          {"Yes", "Y"}, {"true", "Y"}, {"TRUE", "Y"}, {"1", "Y"},
                                                          {"N", "N"},   {"no", "N"},   {"0", "N"},    {"", "N"},
                                                          {"2", "N"},   {"yes ", "N"}, {"01", "N"},   {"false", "N"}};
   // The value must match as a whole: "yes " with a trailing blank and "01" count as not required,
   // and so does "2", so neither trimming nor reading the flag as a number would pass.
   for (const auto &[flag, kept] : cases)
   {
      // The check below compares only a search position, so without this trace a failure would not
      // tell which spelling caused it.
      SCOPED_TRACE(std::string("required='") + flag + "'");
      const auto root(read_text("flag.xml", std::string("<fix major='4' minor='4'>\n<messages>\n"
                                                        "<message name='M' msgtype='M'>\n<component name='C' "
                                                        "required='") +
                                               flag +
                                               "'/>\n</message>\n</messages>\n<components>\n<component "
                                               "name='C'>\n<field name='F' required='Y'/>\n</component>\n"
                                               "</components>\n<fields/>\n</fix>\n"));
      ASSERT_TRUE(root);
      EXPECT_NE(flatten(*root).find(std::string("<field name='F' required='") + kept + "' line='9' component='C'/>"),
                std::string::npos);
   }
   // without the attribute the reference is optional
   const auto bare(read_text("bare.xml", "<fix major='4' minor='4'>\n<messages>\n<message name='M' msgtype='M'>\n"
                                         "<component name='C'/>\n</message>\n</messages>\n<components>\n"
                                         "<component name='C'>\n<field name='F' required='Y'/>\n</component>\n"
                                         "</components>\n<fields/>\n</fix>\n"));
   ASSERT_TRUE(bare);
   EXPECT_NE(flatten(*bare).find("<field name='F' required='N' line='9' component='C'/>"), std::string::npos);
   EXPECT_EQ(diagnostics.errors, 0u);
}

// Nests components 100000 deep, where an expansion using one call frame for each level could
// exhaust the stack. Each component is referred to once, so the output grows in step with the
// chain instead of doubling at every level.
TEST_F(ComponentExpansion, LongChainOfComponents)
{
   // each component holds a field and refers to the next one
   const unsigned chain(100000);
   // Seven lines precede the first component, which puts component i on line i + 8.
   std::string schema("<fix major='4' minor='4'>\n<messages>\n<message name='M' msgtype='M'>\n"
                      "<component name='C0' required='Y'/>\n</message>\n</messages>\n<components>\n");
   for (unsigned i = 0; i < chain; ++i)
   {
      // Each component stays on a single line, so that the line number of its field follows from
      // its index.
      schema += "<component name='C" + std::to_string(i) + "'><field name='F" + std::to_string(i) + "' required='Y'/>";
      // The last component gets no reference, since the next name would have no definition and
      // would be reported as an error.
      if (i + 1 < chain)
         schema += "<component name='C" + std::to_string(i + 1) + "' required='Y'/>";
      schema += "</component>\n";
   }
   schema += "</components>\n<fields/>\n</fix>\n";
   const auto root(read_text("chain.xml", schema));
   ASSERT_TRUE(root);

   const std::string text(flatten(*root));
   EXPECT_EQ(diagnostics.errors, 0u);
   const std::string last("      <field name='F" + std::to_string(chain - 1) + "' required='Y' line='" +
                          std::to_string(chain + 7) + "' component='C" + std::to_string(chain - 1) +
                          "'/>\n    </message>\n");
   EXPECT_NE(text.find(last), std::string::npos);
   // eleven lines of frame around the fields and the component entries
   EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11 + 2 * static_cast<long>(chain));
}

} // namespace
} // namespace ZELK
