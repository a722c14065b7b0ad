// One schema flattened as a whole: indentation, attribute order, lines, required
// weakening, component origins and the fields and components sections.

#include "precompiler/flatten_fixture.hpp"

namespace ZELK {
namespace {

using FlattenSchema = FlattenTest;

// The schema mixes optional and required references, at message level, inside groups and within
// other components, so that each path by which a required flag can be weakened appears in one
// output.
TEST_F(FlattenSchema, ExpandsComponentsAndWeakensRequiredFlags)
{
   // Parties is referred to twice with different flags, and its field Account also stands in the
   // message itself. All three Account fields are written: nothing is merged within a message. The
   // note elements, one in the message and one under a value, are left out.
   const auto root(read_text("full.xml", R"(<fix type='FIX' major='4' minor='4' servicepack='0'>
 <header>
  <field name='BeginString' required='Y'/>
  <component name='Hop' required='N'/>
 </header>
 <trailer>
  <field name='CheckSum' required='Y'/>
 </trailer>
 <messages>
  <message name='NewOrderSingle' msgtype='D' msgcat='app'>
   <field name='Account' required='Y'/>
   <component name='Parties' required='N'/>
   <component name='Parties' required='Y'/>
   <component name='Outer' required='N'/>
   <group name='NoAllocs' required='Y'>
    <field name='AllocAccount' required='Y'/>
    <group name='NoNested' required='N'>
     <field name='NestedID' required='Y'/>
    </group>
    <component name='Hop' required='Y'/>
   </group>
   <note text='dropped'/>
  </message>
  <message name='Heartbeat' msgtype='0' msgcat='admin'/>
 </messages>
 <components>
  <component name='Parties'>
   <field name='Account' required='Y'/>
   <group name='NoPartyIDs' required='Y'>
    <field name='PartyID' required='Y'/>
    <component name='Hop' required='Y'/>
   </group>
  </component>
  <component name='Hop'>
   <field name='HopCompID' required='Y'/>
  </component>
  <component name='Outer'>
   <field name='OuterField' required='Y'/>
   <component name='Inner' required='Y'/>
  </component>
  <component name='Inner'>
   <field name='InnerField' required='Y'/>
  </component>
 </components>
 <fields>
  <field type='STRING' number='1' name='Account'/>
  <field name='Side' type='CHAR' number='54'>
   <value enum='1' description='BUY'/>
   <value description='SELL' enum='2'>
    <note text='not written'/>
   </value>
  </field>
 </fields>
</fix>
)"));
   ASSERT_TRUE(root);
   // A component reference that is not required turns the fields and groups it brings to N, and
   // such a group passes this on to its content: under the first Parties, PartyID and even
   // HopCompID, whose own reference says Y, become N. A component referred to directly by another
   // follows its own reference, so InnerField stays Y under the optional Outer. A group's own N
   // weakens nothing: NestedID stays Y inside NoNested.
   EXPECT_EQ(flatten(*root), R"(<?xml version='1.0' encoding='ISO-8859-1'?>
<fix major='4' minor='4' servicepack='0' type='FIX' line='1'>
  <header line='2'>
    <field name='BeginString' required='Y' line='3'/>
    <field name='HopCompID' required='N' line='35' component='Hop'/>
  </header>
  <trailer line='6'>
    <field name='CheckSum' required='Y' line='7'/>
  </trailer>
  <messages>
    <message msgcat='app' msgtype='D' name='NewOrderSingle' line='10'>
      <field name='Account' required='Y' line='11'/>
      <field name='Account' required='N' line='28' component='Parties'/>
      <group name='NoPartyIDs' required='N' line='29' component='Parties'>
        <field name='PartyID' required='N' line='30'/>
        <field name='HopCompID' required='N' line='35' component='Hop'/>
      </group>
      <field name='Account' required='Y' line='28' component='Parties'/>
      <group name='NoPartyIDs' required='Y' line='29' component='Parties'>
        <field name='PartyID' required='Y' line='30'/>
        <field name='HopCompID' required='Y' line='35' component='Hop'/>
      </group>
      <field name='OuterField' required='N' line='38' component='Outer'/>
      <field name='InnerField' required='Y' line='42' component='Inner'/>
      <group name='NoAllocs' required='Y' line='15'>
        <field name='AllocAccount' required='Y' line='16'/>
        <group name='NoNested' required='N' line='17'>
          <field name='NestedID' required='Y' line='18'/>
        </group>
        <field name='HopCompID' required='Y' line='35' component='Hop'/>
      </group>
    </message>
    <message msgcat='admin' msgtype='0' name='Heartbeat' line='24'>
    </message>
  </messages>
  <fields>
    <field name='Account' number='1' type='STRING' line='46'/>
    <field name='Side' number='54' type='CHAR' line='47'>
      <value description='BUY' enum='1' line='48'/>
      <value description='SELL' enum='2' line='49'/>
    </field>
  </fields>
  <components>
    <component name="Hop" id="1"/>
    <component name="Inner" id="2"/>
    <component name="Outer" id="3"/>
    <component name="Parties" id="4"/>
  </components>
</fix>
)");
   // Neither the repeated Account nor the dropped note elements count as errors.
   EXPECT_EQ(diagnostics.errors, 0u);
}

// The exact comparison also fixes the form of empty sections, which are written as an opening and
// a closing tag.
TEST_F(FlattenSchema, WritesOnlyWhatTheSchemaHas)
{
   // no header or trailer is written, a second header is ignored, and without
   // component definitions there is no components section
   const auto root(read_text("bare.xml", R"(<fix major='4' minor='2'>
 <messages>
  <message name='Logout' msgtype='5'>
   <field name='Text' required='N'/>
  </message>
 </messages>
 <fields/>
</fix>
)"));
   ASSERT_TRUE(root);
   // The empty fields element still gives a section of two lines, unlike the components section,
   // which needs at least one definition.
   EXPECT_EQ(flatten(*root), R"(<?xml version='1.0' encoding='ISO-8859-1'?>
<fix major='4' minor='2' line='1'>
  <messages>
    <message msgtype='5' name='Logout' line='3'>
      <field name='Text' required='N' line='4'/>
    </message>
  </messages>
  <fields>
  </fields>
</fix>
)");

   // This schema has no messages or fields either, and flatten() still expects success.
   const auto two_headers(read_text("headers.xml", R"(<fix major='4' minor='2'>
 <header><field name='First'/></header>
 <header><field name='Second'/></header>
</fix>
)"));
   ASSERT_TRUE(two_headers);
   const std::string text(flatten(*two_headers));
   // The field has no required attribute in the input and none is made up for it; only the line is
   // added.
   EXPECT_NE(text.find("<field name='First' line='2'/>"), std::string::npos) << text;
   // The whole text is searched, so the second header's field must not turn up in any other
   // section.
   EXPECT_EQ(text.find("Second"), std::string::npos) << text;
}

// An XML element may not carry the same attribute twice, so attributes that the pass adds itself
// must replace those already present, or the output could not be read again.
TEST_F(FlattenSchema, AFlattenedFileFlattensAgainWithoutDuplicateAttributes)
{
   // the element's own line replaces an earlier pass's line, and the component
   // origin replaces a component attribute of the input
   const auto root(read_text("again.xml", R"(<fix major='4' minor='4' line='7'>
 <messages>
  <message name='M' msgtype='M' line='40'>
   <field name='A' required='Y' line='41' component='Old'/>
   <component name='C' required='Y'/>
  </message>
 </messages>
 <components>
  <component name='C'>
   <field name='B' required='Y' component='Stale'/>
  </component>
 </components>
 <fields/>
</fix>
)"));
   ASSERT_TRUE(root);
   // flatten() already reads the text back and compares it with the tree built while writing, so a
   // duplicate attribute could fail here before the comparison below.
   const std::string text(flatten(*root));
   // Attributes from the input come in name order, followed by the new line and then the component
   // origin. Field A stands in the message itself, so its component='Old' is kept as an ordinary
   // attribute and sorts before name. Field B comes from C, so 'Stale' gives way to 'C' after the
   // line.
   EXPECT_EQ(text, R"(<?xml version='1.0' encoding='ISO-8859-1'?>
<fix major='4' minor='4' line='1'>
  <messages>
    <message msgtype='M' name='M' line='3'>
      <field component='Old' name='A' required='Y' line='4'/>
      <field name='B' required='Y' line='10' component='C'/>
    </message>
  </messages>
  <fields>
  </fields>
  <components>
    <component name="C" id="1"/>
  </components>
</fix>
)");
   // the reader accepts the result (no reader error)
   EXPECT_TRUE(read_text("again.xml.p1", text));
}

} // namespace
} // namespace ZELK
