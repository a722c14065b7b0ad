// A transport schema merged with an application schema.

#include <vector>

#include "precompiler/flatten_fixture.hpp"

namespace ZELK {
namespace {

using TransportMerge = FlattenTest;

const char transport_schema[] = R"(<fix type='FIXT' major='1' minor='1' servicepack='0'>
 <header>
  <field name='BeginString' required='Y'/>
  <component name='Hops' required='N'/>
 </header>
 <trailer>
  <field name='CheckSum' required='Y'/>
 </trailer>
 <messages>
  <message name='Logon' msgtype='A' msgcat='admin'>
   <component name='Shared' required='Y'/>
  </message>
 </messages>
 <components>
  <component name='Hops'>
   <field name='HopCompID' required='Y'/>
  </component>
  <component name='Shared'>
   <field name='FromTransport' required='Y'/>
  </component>
 </components>
 <fields>
  <field number='8' name='BeginString' type='STRING'/>
  <field number='35' name='MsgType' type='STRING'/>
 </fields>
</fix>
)";

// The merged text takes its header from the transport schema, so NotWritten must not turn up.
// MsgType has an enum value here and none in the transport schema, which tells the two definitions
// apart. No message uses Appl, yet merged_tail lists it.
const char application_schema[] = R"(<fix type='FIX' major='5' minor='0' servicepack='2'>
 <header>
  <field name='NotWritten' required='Y'/>
 </header>
 <messages>
  <message name='IOI' msgtype='6' msgcat='app'>
   <component name='Shared' required='Y'/>
  </message>
 </messages>
 <components>
  <component name='Shared'>
   <field name='FromApplication' required='Y'/>
  </component>
  <component name='Appl'>
   <field name='ApplID' required='Y'/>
  </component>
 </components>
 <fields>
  <field number='35' name='MsgType' type='STRING'>
   <value enum='0' description='HEARTBEAT'/>
  </field>
  <field number='23' name='IOIID' type='STRING'/>
 </fields>
</fix>
)";

// Each schema's messages are expanded with its own components; only the
// application's components are listed, so Hops is not.
const char merged_head[] = R"(<?xml version='1.0' encoding='ISO-8859-1'?>
<fix major='1' minor='1' servicepack='0' type='FIXT' line='1'>
  <header line='2'>
    <field name='BeginString' required='Y' line='3'/>
    <field name='HopCompID' required='N' line='16' component='Hops'/>
  </header>
  <trailer line='6'>
    <field name='CheckSum' required='Y' line='7'/>
  </trailer>
  <messages>
    <message msgcat='admin' msgtype='A' name='Logon' line='10'>
      <field name='FromTransport' required='Y' line='19' component='Shared'/>
    </message>
    <message msgcat='app' msgtype='6' name='IOI' line='6'>
      <field name='FromApplication' required='Y' line='12' component='Shared'/>
    </message>
  </messages>
  <fields>
    <field name='BeginString' number='8' type='STRING' line='23'/>
    <field name='MsgType' number='35' type='STRING' line='24'/>
)";

// Belongs between merged_head and merged_tail when repeated field names are kept; its line numbers
// count within application_schema.
const char application_msgtype[] = R"(    <field name='MsgType' number='35' type='STRING' line='19'>
      <value description='HEARTBEAT' enum='0' line='20'/>
    </field>
)";

// The components are numbered in name order, Appl before Shared, although the schema defines
// Shared first.
const char merged_tail[] = R"(    <field name='IOIID' number='23' type='STRING' line='22'/>
  </fields>
  <components>
    <component name="Appl" id="1"/>
    <component name="Shared" id="2"/>
  </components>
</fix>
)";

TEST_F(TransportMerge, TransportFirstAndFieldNamesOnce)
{
   // The transport schema has to be read before the application's here, because that order decides
   // which MsgType definition survives the removal of repeated names.
   const auto fixt(read_text("fixt.xml", transport_schema));
   const auto app(read_text("app.xml", application_schema));
   ASSERT_TRUE(fixt && app);
   EXPECT_EQ(flatten(*fixt, *app, false), std::string(merged_head) + merged_tail);
   EXPECT_EQ(flatten(*fixt, *app, true), std::string(merged_head) + application_msgtype + merged_tail);
   EXPECT_EQ(diagnostics.errors, 0u);
}

TEST_F(TransportMerge, TransportMessagesComeFirstWhicheverFileWasReadFirst)
{
   // The reading order is the reverse of the previous test's, while the arguments of flatten keep
   // their places, so the messages must follow the arguments.
   const auto app(read_text("app.xml", application_schema));
   const auto fixt(read_text("fixt.xml", transport_schema));
   ASSERT_TRUE(fixt && app);
   const std::string text(flatten(*fixt, *app, false));
   EXPECT_LT(text.find("name='Logon'"), text.find("name='IOI'"));
   // the fields follow the reading order: the definition read first is kept
   EXPECT_NE(text.find(application_msgtype), std::string::npos) << text;
   // The transport's definition, the second one read this time, is the one dropped.
   EXPECT_EQ(text.find("<field name='MsgType' number='35' type='STRING' line='24'/>"), std::string::npos);
}

// Whatever comes from the transport schema is reported under its name and line, in the
// first pass and in every later one.
TEST_F(TransportMerge, EachPartIsNamedByTheFileItComesFrom)
{
   std::string transport(transport_schema), application(application_schema);
   transport.replace(transport.find("<component name='Shared' required='Y'/>"), 0,
                     "<component name='Nope' required='Y'/>\n   ");
   application.replace(application.find("<component name='Shared' required='Y'/>"), 0,
                       "<component name='Gone' required='Y'/>\n   ");
   const auto fixt(read_text("fixt.xml", transport));
   const auto app(read_text("app.xml", application));
   ASSERT_TRUE(fixt && app);
   diagnostics.schema = "app.xml";
   diagnostics.transport = "fixt.xml";
   // flatten expects a return value of 0 here as well: an unknown component is reported but does
   // not make the write fail.
   const std::string text(flatten(*fixt, *app, false));
   // The transport's messages are expanded first, so its error comes first.
   EXPECT_EQ(errors.str(), "fixt.xml:11: error: Could not find component 'Nope'\n"
                           "app.xml:7: error: Could not find component 'Gone'\n");
   // The later pass sees just the flattened text, so the places below must come from what that
   // text records and not from positions in merged.p1.
   const auto flattened(read_text("merged.p1", text));
   ASSERT_TRUE(flattened);
   const auto place = [&](const std::string &path, const std::string &name) {
      static const std::string name_attr("name");
      const XmlElement *el(flattened->find(path, &name_attr, &name));
      EXPECT_TRUE(el) << path << " " << name;
      // A missing element gives an empty place, so the comparison fails with a message instead of
      // a null pointer being followed.
      const SourcePlace at(el ? place_of(diagnostics, *el) : SourcePlace{});
      return at.file + ':' + std::to_string(at.line);
   };
   EXPECT_EQ(place("fix/header/field", "HopCompID"), "fixt.xml:17");
   EXPECT_EQ(place("fix/messages/message", "Logon"), "fixt.xml:10");
   EXPECT_EQ(place("fix/messages/message/field", "FromTransport"), "fixt.xml:20");
   EXPECT_EQ(place("fix/messages/message", "IOI"), "app.xml:6");
   EXPECT_EQ(place("fix/messages/message/field", "FromApplication"), "app.xml:13");
   EXPECT_EQ(place("fix/fields/field", "BeginString"), "fixt.xml:24");
   EXPECT_EQ(place("fix/fields/field", "IOIID"), "app.xml:23");
   EXPECT_EQ(place_of(diagnostics, *flattened).file, "fixt.xml");
}

TEST_F(TransportMerge, DedupeKeepsTheFirstOfEachName)
{
   const auto root(read_text("dupes.xml", R"(<fix>
 <field name='A'/>
 <field name='B'/>
 <field/>
 <field name='A'/>
 <field name=''/>
 <field name='B'/>
</fix>
)"));
   ASSERT_TRUE(root);
   XmlElement::XmlSet fields;
   root->find("fix/field", fields);
   dedupe_fields_by_name(fields);
   std::vector<int> lines;
   for (const XmlElement *field : fields)
      lines.push_back(field->GetLineNumber());
   EXPECT_EQ(lines, (std::vector<int>{2, 3, 4}));
}

} // namespace
} // namespace ZELK
