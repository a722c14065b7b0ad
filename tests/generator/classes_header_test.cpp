/*
 * Builds message records by hand, passes them to write_message_class and compares the generated
 * C++ with expected text. Two outputs come from one call: class_of returns the class declaration
 * and leaves the definitions of the static tables in the traits stream, so a test looks at traits
 * after class_of has run. A group has to be in two places first, as a definition in
 * model.shared_groups, looked up by number and hash, and in the groups of the record that holds
 * it. Settings, streams and diagnostics come from the run in the base fixture.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "hand_built_model.hpp"

using namespace ZELK;
using namespace ZELK::testing_support;

namespace {

class ClassesHeader : public WriterTest
{
protected:
   // The tests also use the fields 8, 9, 10 and 112, which get no entry here; the text expected
   // for their records needs none.
   void SetUp() override
   {
      WriterTest::SetUp();
      add_field(model.fields, 11, "ClOrdID");
      add_field(model.fields, 35, "MsgType");
      add_field(model.fields, 55, "Symbol");
      add_field(model.fields, 58, "Text");
      add_field(model.fields, 448, "PartyID");
      add_field(model.fields, 452, "PartyRole", FieldTrait::ft_int);
      // Count fields are ft_NumInGroup in this table, but group_trait builds their traits as
      // ft_int. That is why the row of 453 prints type 1, the same as the row of 452.
      add_field(model.fields, 453, "NoPartyIDs", FieldTrait::ft_NumInGroup);
      add_field(model.fields, 523, "PartySubID");
      add_field(model.fields, 802, "NoPartySubIDs", FieldTrait::ft_NumInGroup);
      add_field(model.fields, 146, "NoRelatedSym", FieldTrait::ft_NumInGroup);
   }

   /// A group 453 of two fields, stored as a definition with the given share count.
   MessageSpec party_group(uint32_t hash, uint32_t share_count)
   {
      // The positions start at 2, and the expected rows repeat them in the third column: { 448,15,
      // 2, and { 452, 1,  3,.
      MessageSpec group(
         record("NoPartyIDs", {trait(448, FieldTrait::ft_string, 2), trait(452, FieldTrait::ft_int, 3)}));
      // The hash has to be set before share, which files the definition under group.hash.
      group.hash = hash;
      // The share count goes into the stored copy; the group returned to the caller does not get
      // it. A count of 1 is written as "is unique" with tables of its own, a count of 2 as "shares
      // static data".
      share(model.shared_groups, 453, group, share_count);
      return group;
   }

   // Returns the class text of one record. The matching table definitions stay in traits until the
   // next call, so a test that wants both has to read traits before it calls this again.
   std::string class_of(const std::string &key, const MessageSpec &message)
   {
      std::ostringstream classes;
      // Clears what an earlier call left, so that traits describes just the record written last.
      traits.str("");
      write_message_class(classes, traits, key, message, model, ctx, run.diagnostics);
      return classes.str();
   }

   SchemaModel model;
   // Initialised from run.settings, which exists by then because run belongs to the base class. A
   // test can still change a setting afterwards, as the tabsize test does.
   GenerationContext ctx{make_context(run.settings)};
   std::ostringstream traits;
};

// Compares both outputs in full for a plain message with one group that has a single occurrence.
TEST_F(ClassesHeader, MessageWithThreeFieldsAndOneUniqueGroup)
{
   // The last column of the expected table shows how these arguments turn into flags: 55 is
   // optional and gets 0x04, 11 is mandatory and gets 0x05, and the group field gets 0x0c, which
   // is 0x04 with 0x08 added.
   MessageSpec message(record("NewOrderSingle", {trait(11, FieldTrait::ft_string, 1, true),
                                                 trait(55, FieldTrait::ft_string, 2), group_trait(453, 3)}));
   // party_group stores the definition and returns the group, so this one call fills both places
   // the writer needs. The hash 0x1f comes back in the comment line above the nested class.
   message.groups.emplace(453, party_group(0x1f, 1));

   // This comparison has to stay ahead of the one on traits, since the class_of call in it fills
   // that stream. The _ftha line of the message ends in a blank while that of the group does not;
   // an editor that trims line ends would break the test.
   EXPECT_EQ(expand(R"(/// NewOrderSingle (D), application, 3 fields, 1 group.
class NewOrderSingle : public Message
{
   static ZK_FIX4400_API const FieldTrait _traits[];
   static ZK_FIX4400_API const FieldTrait_Hash_Array _ftha; 
   static ZK_FIX4400_API const MsgType _msgtype;
   static ZK_FIX4400_API const unsigned _fieldcnt = 3;

public:
   explicit NewOrderSingle(bool deepctor=true) : Message(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha)
   {
      if (deepctor)
         _groups.insert({453, new NoPartyIDs });
   }
   ~NewOrderSingle() = default;
   bool process(Router& rt) const { return (static_cast<Dorir_Router&>(rt))(this); }

   static const MsgType& get_msgtype() { return _msgtype; }
   static const FieldTrait *get_traits() { return _traits; };
   static const unsigned get_fieldcnt() { return _fieldcnt; };
   GroupBase *create_nested_group(unsigned short fnum) const
      { return fnum == 453 ? new NoPartyIDs : nullptr; }

   /// NoPartyIDs (453), application, 2 fields, 0 groups, is unique, hash: 0x1f
   // NewOrderSingle::NoPartyIDs
   class NoPartyIDs : public GroupBase // depth: 1
   {
      static ZK_FIX4400_API const FieldTrait _traits[];
      static ZK_FIX4400_API const FieldTrait_Hash_Array _ftha;
      static ZK_FIX4400_API const MsgType _msgtype;
      static const unsigned _fieldcnt = 2;

   public:
      enum { _fnum = 453 };

      NoPartyIDs() : GroupBase(_fnum) {}
      ~NoPartyIDs() = default;
      MessageBase *create_group(bool) const { return new MessageBase(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha); }

      static const MsgType& get_msgtype() { return _msgtype; }
      static const FieldTrait *get_traits() { return _traits; };
      static const unsigned get_fieldcnt() { return _fieldcnt; };
   };
};

$SEP
)"),
             class_of("D", message));

   // the message's traits, then the group's own table, in the traits stream
   EXPECT_EQ(expand(R"($SEP
const FieldTrait NewOrderSingle::_traits[]
{
   {  11,15,  1,  0,0x05}, {  55,15,  2,  0,0x04}, { 453, 1,  3,  0,0x0c}
};
const FieldTrait_Hash_Array NewOrderSingle::_ftha(NewOrderSingle::_traits, NewOrderSingle::_fieldcnt);
const MsgType NewOrderSingle::_msgtype("D");
$SEP
const FieldTrait NewOrderSingle::NoPartyIDs::_traits[]
{
   { 448,15,  2,  0,0x04}, { 452, 1,  3,  0,0x04}
};
const FieldTrait_Hash_Array 
   NewOrderSingle::NoPartyIDs::_ftha(NewOrderSingle::NoPartyIDs::_traits, NoPartyIDs::_fieldcnt);
const MsgType NewOrderSingle::NoPartyIDs::_msgtype("NoPartyIDs");
)"),
             traits.str());
}

// Checks the parts of the class text that vary with the record: singular or plural counts, the
// admin line, and the constructor of a record without fields or groups.
TEST_F(ClassesHeader, CommentLineAndConstructorFollowTheCounts)
{
   // One record with the key it is written under, the two lines expected word for word, and
   // whether an is_admin line should appear.
   struct Case
   {
      MessageSpec message;
      const char *key, *comment_line, *constructor;
      bool admin_line;
   } cases[] = {
      {record("News", {trait(58, FieldTrait::ft_string, 1)}), "B", "/// News (B), application, 1 field, 0 groups.",
       "   explicit News(bool deepctor=true) : Message(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha) {}", false},
      {MessageSpec("Empty", false), "U1", "/// Empty (U1), application, 0 fields, 0 groups.",
       "   explicit Empty(bool deepctor=true) {}", false},
      {record("Heartbeat", {trait(112, FieldTrait::ft_string, 1), trait(58, FieldTrait::ft_string, 2)}, true), "0",
       "/// Heartbeat (0), admin, 2 fields, 0 groups.",
       "   explicit Heartbeat(bool deepctor=true) : Message(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha) {}", true},
   };
   // Set after the table because record takes no comment. The line break is expected to come out
   // as a blank and the backslash as a slash: a line break would end the // comment early, and a
   // backslash at the end of a line would pull the next line into it.
   cases[0].message.comment = "Free text\nwith \\ two lines";
   cases[0].comment_line = "/// News (B), application, 1 field, 0 groups. Free text with / two lines";
   for (const Case &c : cases)
   {
      const std::string text(class_of(c.key, c.message));
      // Position 0 means that nothing precedes the comment line, and the added line break means
      // that nothing follows it on the same line.
      EXPECT_EQ(0u, text.find(std::string(c.comment_line) + "\n")) << text;
      // The line breaks on both sides make this a match of the whole line, so a constructor with a
      // body for groups would not pass.
      EXPECT_NE(std::string::npos, text.find(std::string("\n") + c.constructor + "\n")) << text;
      // Compares two truth values, so the test fails both when the line is missing for Heartbeat
      // and when it turns up for the other two.
      EXPECT_EQ(c.admin_line, text.find("   bool is_admin() const { return true; }\n") != std::string::npos) << text;
      // A record without fields has no _fieldcnt, and its constructor accordingly passes no tables
      // to the base class.
      EXPECT_EQ(c.message.fields.count() > 0, text.find("_fieldcnt = ") != std::string::npos) << text;
      EXPECT_NE(std::string::npos, text.find("   bool process(Router& rt) const")) << text;
      EXPECT_EQ(std::string::npos, text.find("create_nested_group")) << text;
   }
   // Writes the empty record once more, because the last record of the loop was Heartbeat and
   // traits still holds its table.
   class_of("U1", MessageSpec("Empty", false));
   EXPECT_EQ("", traits.str()); // no traits and no separator for a record without fields
}

// The records named header and trailer get a different class: the base is MessageBase instead of
// Message, there is no process method, and the class holds pointers to its own framing fields,
// created in the constructor.
TEST_F(ClassesHeader, HeaderAndTrailerRecordsDeriveFromMessageBaseWithTheirMembers)
{
   const MessageSpec header(record("header", {trait(8, FieldTrait::ft_string, 1), trait(9, FieldTrait::ft_Length, 2),
                                              trait(35, FieldTrait::ft_string, 3)}));
   // The fixed header text is joined in between two literals, and expand is applied to the last
   // one alone, as that is where the $SEP marker stands.
   EXPECT_EQ(R"(/// header (header), application, 3 fields, 0 groups.
class header : public MessageBase
{
   static ZK_FIX4400_API const FieldTrait _traits[];
   static ZK_FIX4400_API const FieldTrait_Hash_Array _ftha; 
   static ZK_FIX4400_API const MsgType _msgtype;
   static ZK_FIX4400_API const unsigned _fieldcnt = 3;

   begin_string *_begin_string;
   body_length *_body_length;
   msg_type *_msg_type;

public:
   explicit header(bool deepctor=true) : MessageBase(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha),
      _begin_string(new begin_string(ctx()._beginStr)), _body_length(new body_length), _msg_type(new msg_type) { add_preamble(); }
   ~header() = default;

   static const MsgType& get_msgtype() { return _msgtype; }
   static const FieldTrait *get_traits() { return _traits; };
   static const unsigned get_fieldcnt() { return _fieldcnt; };

)" + fixed_text(cs_header_preamble) +
                expand(R"(
};

$SEP
)"),
             class_of("header", header));

   MessageSpec trailer(record("trailer", {trait(10, FieldTrait::ft_string, 1)}));
   const std::string text(class_of("trailer", trailer));
   // One search string runs from the member to the destructor, so it also fixes the order of the
   // parts, the blank lines and the line break before the member initializer.
   EXPECT_NE(std::string::npos,
             text.find("\n   check_sum *_check_sum;\n\npublic:\n"
                       "   explicit trailer(bool deepctor=true) : MessageBase(ctx(), _msgtype(), _traits, _fieldcnt, "
                       "&_ftha),\n      _check_sum(new check_sum) { add_preamble(); }\n   ~trailer() = default;\n\n"))
      << text;
   EXPECT_NE(std::string::npos, text.find("\n\n" + fixed_text(cs_trailer_preamble) + "\n};\n")) << text;
   // The trailer is not dispatched through a router, so no process method may appear in its class.
   EXPECT_EQ(std::string::npos, text.find("process(")) << text;

   // without fields there is no base class initializer: the member initializers open the list
   const std::string empty_trailer(class_of("trailer", MessageSpec("trailer", false)));
   EXPECT_NE(std::string::npos, empty_trailer.find("   explicit trailer(bool deepctor=true) :\n"
                                                   "      _check_sum(new check_sum) { add_preamble(); }\n"))
      << empty_trailer;
}

// With one group the constructor and the factory use short forms, a single insert and a
// conditional expression. From two groups on they become an insert list and a switch, which this
// test covers.
TEST_F(ClassesHeader, TwoGroupsGiveASwitchFactoryAndAnInsertList)
{
   MessageSpec message(record("Quote", {group_trait(146, 1), group_trait(453, 2)}));
   // 453 is added before 146, yet the expected text names 146 first in the constructor, in the
   // switch and among the nested classes. The output must not depend on the order of these calls.
   message.groups.emplace(453, party_group(0x1f, 1));
   MessageSpec related(record("NoRelatedSym", {trait(55, FieldTrait::ft_string, 1)}));
   // As in party_group, the hash comes before share, and the same value appears in the comment
   // line of the nested class.
   related.hash = 0x2;
   share(model.shared_groups, 146, related, 1);
   message.groups.emplace(146, related);

   const std::string text(class_of("S", message));
   EXPECT_NE(std::string::npos, text.find(R"(   {
      if (deepctor)
         _groups.insert({
            { 146, new NoRelatedSym },
            { 453, new NoPartyIDs },
         });
   }
)")) << text;
   // The match runs on into the comment line of the first nested class, which shows that the
   // factory comes directly before the nested classes.
   EXPECT_NE(std::string::npos, text.find(R"(
   GroupBase *create_nested_group(unsigned short fnum) const
   {
      switch(fnum)
      {
      case 146: return new NoRelatedSym;
      case 453: return new NoPartyIDs;
      default: return nullptr;
      }
   }

   /// NoRelatedSym (146), application, 1 field, 0 groups, is unique, hash: 0x2
)")) << text;
}

// Covers a shared group that holds a unique one, which mixes both ways of writing the static
// tables in one class, and checks that the indent grows with the depth.
TEST_F(ClassesHeader, NestedSharedGroupsAtTabsizeTwo)
{
   // ctx already exists at this point, so the expected indent of two blanks relies on the writer
   // seeing the changed setting.
   run.settings.tabsize = 2;
   // 453 shared by two occurrences, holding a unique 802 group
   MessageSpec sub(record("NoPartySubIDs", {trait(523, FieldTrait::ft_string, 1)}));
   sub.hash = 0x5;
   share(model.shared_groups, 802, sub, 1);
   MessageSpec party(record("NoPartyIDs", {trait(448, FieldTrait::ft_string, 2), group_trait(802, 3)}));
   // The inner group has to be in party before party is shared, because share stores a copy and a
   // later change would not reach it.
   party.groups.emplace(802, sub);
   party.hash = 0xbeef;
   // The count of 2 makes NoPartyIDs declare a pointer and references, bound in traits to the
   // common NoPartyIDsV1 tables. The inner 802 group was shared with 1 and keeps arrays of its
   // own.
   share(model.shared_groups, 453, party, 2);
   MessageSpec message(record("NewOrderSingle", {group_trait(453, 1)}));
   message.groups.emplace(453, party);

   // create_group names its deepctor parameter in NoPartyIDs, where it decides whether the inner
   // group is created too. In NoPartySubIDs there is nothing to create, so the parameter stays
   // unnamed.
   EXPECT_EQ(expand(R"(/// NewOrderSingle (D), application, 1 field, 1 group.
class NewOrderSingle : public Message
{
  static ZK_FIX4400_API const FieldTrait _traits[];
  static ZK_FIX4400_API const FieldTrait_Hash_Array _ftha; 
  static ZK_FIX4400_API const MsgType _msgtype;
  static ZK_FIX4400_API const unsigned _fieldcnt = 1;

public:
  explicit NewOrderSingle(bool deepctor=true) : Message(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha)
  {
    if (deepctor)
      _groups.insert({453, new NoPartyIDs });
  }
  ~NewOrderSingle() = default;
  bool process(Router& rt) const { return (static_cast<Dorir_Router&>(rt))(this); }

  static const MsgType& get_msgtype() { return _msgtype; }
  static const FieldTrait *get_traits() { return _traits; };
  static const unsigned get_fieldcnt() { return _fieldcnt; };
  GroupBase *create_nested_group(unsigned short fnum) const
    { return fnum == 453 ? new NoPartyIDs : nullptr; }

  /// NoPartyIDs (453), application, 2 fields, 1 group, shares static data, hash: 0xbeef
  // NewOrderSingle::NoPartyIDs
  class NoPartyIDs : public GroupBase // depth: 1
  {
    static ZK_FIX4400_API const FieldTrait *_traits;
    static ZK_FIX4400_API const FieldTrait_Hash_Array& _ftha;
    static ZK_FIX4400_API const MsgType& _msgtype;
    static const unsigned _fieldcnt = 2;

  public:
    enum { _fnum = 453 };

    NoPartyIDs() : GroupBase(_fnum) {}
    ~NoPartyIDs() = default;
    MessageBase *create_group(bool deepctor) const
    {
      MessageBase *mb(new MessageBase(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha));
      if (deepctor)
        mb->get_groups().insert({802, new NoPartySubIDs });
      return mb;
    }

    static const MsgType& get_msgtype() { return _msgtype; }
    static const FieldTrait *get_traits() { return _traits; };
    static const unsigned get_fieldcnt() { return _fieldcnt; };

    GroupBase *create_nested_group(unsigned short fnum) const
      { return fnum == 802 ? new NoPartySubIDs : nullptr; }

    /// NoPartySubIDs (802), application, 1 field, 0 groups, is unique, hash: 0x5
    // NewOrderSingle::NoPartyIDs::NoPartySubIDs
    class NoPartySubIDs : public GroupBase // depth: 2
    {
      static ZK_FIX4400_API const FieldTrait _traits[];
      static ZK_FIX4400_API const FieldTrait_Hash_Array _ftha;
      static ZK_FIX4400_API const MsgType _msgtype;
      static const unsigned _fieldcnt = 1;

    public:
      enum { _fnum = 802 };

      NoPartySubIDs() : GroupBase(_fnum) {}
      ~NoPartySubIDs() = default;
      MessageBase *create_group(bool) const { return new MessageBase(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha); }

      static const MsgType& get_msgtype() { return _msgtype; }
      static const FieldTrait *get_traits() { return _traits; };
      static const unsigned get_fieldcnt() { return _fieldcnt; };
    };
  };
};

$SEP
)"),
             class_of("D", message));

   // traits: the pointers to the common table, then the nested group's own table under its full path
   EXPECT_NE(std::string::npos, traits.str().find(expand(R"(
$SEP
const FieldTrait *NewOrderSingle::NoPartyIDs::_traits(NoPartyIDsV1_traits);
const FieldTrait_Hash_Array& NewOrderSingle::NoPartyIDs::_ftha(NoPartyIDsV1_ftha);
const MsgType& NewOrderSingle::NoPartyIDs::_msgtype(NoPartyIDsV1_msgtype);
$SEP
const FieldTrait NewOrderSingle::NoPartyIDs::NoPartySubIDs::_traits[]
{
  { 523,15,  1,  0,0x04}
};
const FieldTrait_Hash_Array 
  NewOrderSingle::NoPartyIDs::NoPartySubIDs::_ftha(NewOrderSingle::NoPartyIDs::NoPartySubIDs::_traits, NoPartySubIDs::_fieldcnt);
const MsgType NewOrderSingle::NoPartyIDs::NoPartySubIDs::_msgtype("NoPartySubIDs");
)"))) << traits.str();
}

// A group whose hash has no stored definition is reported as an internal error, and the writer
// goes on with the rest of the message.
TEST_F(ClassesHeader, GroupWithoutDefinitionIsAnErrorAndSkipped)
{
   MessageSpec message(record("NewOrderSingle", {group_trait(453, 1)}));
   MessageSpec group(record("NoPartyIDs", {trait(448, FieldTrait::ft_string, 2)}));
   group.hash = 0x99; // never shared
   // The place of the group supplies the 12 in the expected message, and the schema name set below
   // supplies the file.
   group.place.line = 12;
   message.groups.emplace(453, group);
   run.diagnostics.schema = "dorir.xml";

   ::testing::internal::CaptureStdout();
   const std::string text(class_of("D", message));
   // The message has to go to the error stream of the run, with nothing printed on the real
   // standard output.
   EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
   EXPECT_EQ("dorir.xml:12: error: group 'NoPartyIDs' (453) has no definition to write (internal error)\n",
             streams.err.str());
   EXPECT_EQ(1u, run.diagnostics.errors);
   EXPECT_EQ(std::string::npos, text.find("class NoPartyIDs")) << text;
   // The constructor still names the skipped group. What marks the result as failed is the error
   // counted above, not the text.
   EXPECT_NE(std::string::npos, text.find("_groups.insert({453, new NoPartyIDs });")) << text;
   const std::string tail(expand("_msgtype(\"D\");\n$SEP\n"));
   // An ASSERT, because the subtraction in the next check would wrap around if traits were shorter
   // than tail, and substr would then throw.
   ASSERT_GE(traits.str().size(), tail.size());
   EXPECT_EQ(tail, traits.str().substr(traits.str().size() - tail.size())); // only the separator for the group
}

// Checks the frame around the classes: include guard, export macros, the C entry point outside the
// schema namespace, and the closing lines in reverse order of the opening ones.
TEST_F(ClassesHeader, OpeningAndClosingWrapTheSchemaNamespace)
{
   std::ostringstream preamble, macros, os;
   write_file_preamble(preamble, ctx, "Dorir_classes.hpp", true, true);
   write_export_macros(macros, "FIX4400");
   const std::string guard(guard_macro("Dorir_classes.hpp"));
   {
      // The closing lines are written when frame is destroyed, so the inner block has to end
      // before os is read.
      const BlockStack frame(open_classes_header(os, ctx));
   }
   // Both sides are masked because each has a creation time of its own.
   EXPECT_EQ(masked(preamble.str() + "#ifndef " + guard + "\n#define " + guard + "\n\n" + macros.str() +
                    expand(R"(namespace ZELK {

extern "C"
{
   ZK_FIX4400_API const ZKMetaCntx& FIX4400_ctx();
}

namespace FIX4400 {

$SEP
using Dorir_BaseMsgEntry = MsgTable;
/// Compiler generated metadata object, accessed through this function.
ZK_FIX4400_API const ZKMetaCntx& ctx();
class Dorir_Router;

$SEP

} // namespace FIX4400
} // namespace ZELK
#endif // )") + guard +
                    "\n"),
             masked(os.str()));
}

} // namespace
