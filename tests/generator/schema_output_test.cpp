// A small schema run through both passes into memory: the generated files
// checked whole (creation time and licence year masked).

#include <gtest/gtest.h>

#include <sstream>

#include "two_passes.hpp"

using namespace ZELK;
using namespace ZELK::testing_support;

namespace {

using SchemaOutput = TwoPasses;

// Expected class text, in which the test fills in $SEP, $HEADER and $TRAILER. Classes come in the
// order of their type strings: 0, 8, D, S, header, trailer. ExecutionReport and NewOrderSingle
// hold the same two-field NoPartyIDs with hash 0x233b1e54, so its static members are a pointer and
// references to shared data; Quote's group has a third field, hence another hash, and owns its
// arrays. header and trailer derive from MessageBase and have no process. The blank after _ftha;
// in the outer classes is expected output, so an editor that trims line ends breaks the test.
const char *const classes_header_body = R"(namespace ZELK {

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
/// Heartbeat (0), admin, 1 field, 0 groups.
class Heartbeat : public Message
{
   static ZK_FIX4400_API const FieldTrait _traits[];
   static ZK_FIX4400_API const FieldTrait_Hash_Array _ftha; 
   static ZK_FIX4400_API const MsgType _msgtype;
   static ZK_FIX4400_API const unsigned _fieldcnt = 1;

public:
   explicit Heartbeat(bool deepctor=true) : Message(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha) {}
   ~Heartbeat() = default;
   bool process(Router& rt) const { return (static_cast<Dorir_Router&>(rt))(this); }
   bool is_admin() const { return true; }

   static const MsgType& get_msgtype() { return _msgtype; }
   static const FieldTrait *get_traits() { return _traits; };
   static const unsigned get_fieldcnt() { return _fieldcnt; };
};

$SEP
/// ExecutionReport (8), application, 2 fields, 1 group.
class ExecutionReport : public Message
{
   static ZK_FIX4400_API const FieldTrait _traits[];
   static ZK_FIX4400_API const FieldTrait_Hash_Array _ftha; 
   static ZK_FIX4400_API const MsgType _msgtype;
   static ZK_FIX4400_API const unsigned _fieldcnt = 2;

public:
   explicit ExecutionReport(bool deepctor=true) : Message(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha)
   {
      if (deepctor)
         _groups.insert({453, new NoPartyIDs });
   }
   ~ExecutionReport() = default;
   bool process(Router& rt) const { return (static_cast<Dorir_Router&>(rt))(this); }

   static const MsgType& get_msgtype() { return _msgtype; }
   static const FieldTrait *get_traits() { return _traits; };
   static const unsigned get_fieldcnt() { return _fieldcnt; };
   GroupBase *create_nested_group(unsigned short fnum) const
      { return fnum == 453 ? new NoPartyIDs : nullptr; }

   /// NoPartyIDs (453), application, 2 fields, 0 groups, shares static data, hash: 0x233b1e54
   // ExecutionReport::NoPartyIDs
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
      MessageBase *create_group(bool) const { return new MessageBase(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha); }

      static const MsgType& get_msgtype() { return _msgtype; }
      static const FieldTrait *get_traits() { return _traits; };
      static const unsigned get_fieldcnt() { return _fieldcnt; };
   };
};

$SEP
/// NewOrderSingle (D), application, 3 fields, 1 group. Order entry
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

   /// NoPartyIDs (453), application, 2 fields, 0 groups, shares static data, hash: 0x233b1e54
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
      MessageBase *create_group(bool) const { return new MessageBase(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha); }

      static const MsgType& get_msgtype() { return _msgtype; }
      static const FieldTrait *get_traits() { return _traits; };
      static const unsigned get_fieldcnt() { return _fieldcnt; };
   };
};

$SEP
/// Quote (S), application, 1 field, 1 group.
class Quote : public Message
{
   static ZK_FIX4400_API const FieldTrait _traits[];
   static ZK_FIX4400_API const FieldTrait_Hash_Array _ftha; 
   static ZK_FIX4400_API const MsgType _msgtype;
   static ZK_FIX4400_API const unsigned _fieldcnt = 1;

public:
   explicit Quote(bool deepctor=true) : Message(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha)
   {
      if (deepctor)
         _groups.insert({453, new NoPartyIDs });
   }
   ~Quote() = default;
   bool process(Router& rt) const { return (static_cast<Dorir_Router&>(rt))(this); }

   static const MsgType& get_msgtype() { return _msgtype; }
   static const FieldTrait *get_traits() { return _traits; };
   static const unsigned get_fieldcnt() { return _fieldcnt; };
   GroupBase *create_nested_group(unsigned short fnum) const
      { return fnum == 453 ? new NoPartyIDs : nullptr; }

   /// NoPartyIDs (453), application, 3 fields, 0 groups, is unique, hash: 0x475bf3f4
   // Quote::NoPartyIDs
   class NoPartyIDs : public GroupBase // depth: 1
   {
      static ZK_FIX4400_API const FieldTrait _traits[];
      static ZK_FIX4400_API const FieldTrait_Hash_Array _ftha;
      static ZK_FIX4400_API const MsgType _msgtype;
      static const unsigned _fieldcnt = 3;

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
/// header (header), application, 3 fields, 0 groups.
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

$HEADER
};

$SEP
/// trailer (trailer), application, 1 field, 0 groups.
class trailer : public MessageBase
{
   static ZK_FIX4400_API const FieldTrait _traits[];
   static ZK_FIX4400_API const FieldTrait_Hash_Array _ftha; 
   static ZK_FIX4400_API const MsgType _msgtype;
   static ZK_FIX4400_API const unsigned _fieldcnt = 1;

   check_sum *_check_sum;

public:
   explicit trailer(bool deepctor=true) : MessageBase(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha),
      _check_sum(new check_sum) { add_preamble(); }
   ~trailer() = default;

   static const MsgType& get_msgtype() { return _msgtype; }
   static const FieldTrait *get_traits() { return _traits; };
   static const unsigned get_fieldcnt() { return _fieldcnt; };

$TRAILER
};

$SEP

} // namespace FIX4400
} // namespace ZELK
)";

// Rows are sorted by field number, while the third column keeps a position of its own: in
// NewOrderSingle, field 54 is the second row but has position 3, and 453 has 2. The fourth column
// is a component index: 453 has 1 in the two messages that share the group, matching Parties at
// index 1 of cn in the classes source, and 0 in Quote. refs:2 stands for those two messages. The
// shared block comes first because the members below name it, and each traits array precedes the
// hash array built from it.
const char *const traits_body = R"(#include "Dorir_types.hpp"
#include "Dorir_router.hpp"
#include "Dorir_classes.hpp"
$SEP
namespace ZELK {
namespace FIX4400 {

$SEP
// Common group traits
namespace {
$SEP
const FieldTrait NoPartyIDsV1_traits[] // refs:2
{
   { 448,15,  1,  0,0x04}, { 452, 1,  2,  0,0x04}
};
const FieldTrait_Hash_Array NoPartyIDsV1_ftha(NoPartyIDsV1_traits, 2);
const MsgType NoPartyIDsV1_msgtype("NoPartyIDsV1");
} // namespace

$SEP
// Message traits
$SEP
const FieldTrait Heartbeat::_traits[]
{
   { 112,15,  1,  0,0x04}
};
const FieldTrait_Hash_Array Heartbeat::_ftha(Heartbeat::_traits, Heartbeat::_fieldcnt);
const MsgType Heartbeat::_msgtype("0");
$SEP
const FieldTrait ExecutionReport::_traits[]
{
   {  11,15,  1,  0,0x04}, { 453, 1,  2,  1,0x1c}
};
const FieldTrait_Hash_Array ExecutionReport::_ftha(ExecutionReport::_traits, ExecutionReport::_fieldcnt);
const MsgType ExecutionReport::_msgtype("8");
$SEP
const FieldTrait *ExecutionReport::NoPartyIDs::_traits(NoPartyIDsV1_traits);
const FieldTrait_Hash_Array& ExecutionReport::NoPartyIDs::_ftha(NoPartyIDsV1_ftha);
const MsgType& ExecutionReport::NoPartyIDs::_msgtype(NoPartyIDsV1_msgtype);
$SEP
const FieldTrait NewOrderSingle::_traits[]
{
   {  11,15,  1,  0,0x05}, {  54, 7,  3,  0,0x05}, { 453, 1,  2,  1,0x1c}
};
const FieldTrait_Hash_Array NewOrderSingle::_ftha(NewOrderSingle::_traits, NewOrderSingle::_fieldcnt);
const MsgType NewOrderSingle::_msgtype("D");
$SEP
const FieldTrait *NewOrderSingle::NoPartyIDs::_traits(NoPartyIDsV1_traits);
const FieldTrait_Hash_Array& NewOrderSingle::NoPartyIDs::_ftha(NoPartyIDsV1_ftha);
const MsgType& NewOrderSingle::NoPartyIDs::_msgtype(NoPartyIDsV1_msgtype);
$SEP
const FieldTrait Quote::_traits[]
{
   { 453, 1,  1,  0,0x0c}
};
const FieldTrait_Hash_Array Quote::_ftha(Quote::_traits, Quote::_fieldcnt);
const MsgType Quote::_msgtype("S");
$SEP
const FieldTrait Quote::NoPartyIDs::_traits[]
{
   {  58,15,  3,  0,0x04}, { 448,15,  1,  0,0x04}, { 452, 1,  2,  0,0x04}
};
const FieldTrait_Hash_Array 
   Quote::NoPartyIDs::_ftha(Quote::NoPartyIDs::_traits, NoPartyIDs::_fieldcnt);
const MsgType Quote::NoPartyIDs::_msgtype("NoPartyIDs");
$SEP
const FieldTrait header::_traits[]
{
   {   8,15,  1,  0,0x64}, {   9, 2,  2,  0,0x64}, {  35,15,  3,  0,0x44}
};
const FieldTrait_Hash_Array header::_ftha(header::_traits, header::_fieldcnt);
const MsgType header::_msgtype("header");
$SEP
const FieldTrait trailer::_traits[]
{
   {  10,15,  1,  0,0x64}
};
const FieldTrait_Hash_Array trailer::_ftha(trailer::_traits, trailer::_fieldcnt);
const MsgType trailer::_msgtype("trailer");

} // namespace FIX4400
} // namespace ZELK
)";

// After the catch-all comes one overload per message, in type order, with header and trailer left
// out. The process method of a message class casts the router to Dorir_Router and calls it with
// this, so overload resolution picks the handler. Without an overload for Quote, its pointer would
// convert to const Message * and the catch-all would answer instead. The guard isn't part of this
// text; the test adds it.
const char *const router_body = R"(namespace ZELK {
namespace FIX4400 {

$SEP
class Dorir_Router : public Router
{
public:
   Dorir_Router() {}
   virtual ~Dorir_Router() {}

   virtual bool operator() (const class Message *msg) const { return false; }
   virtual bool operator() (const class Heartbeat *msg) const { return true; }
   virtual bool operator() (const class ExecutionReport *msg) const { return false; }
   virtual bool operator() (const class NewOrderSingle *msg) const { return false; }
   virtual bool operator() (const class Quote *msg) const { return false; }
};

} // namespace FIX4400
} // namespace ZELK
)";

// The pairs follow the byte order of their keys, digits before capitals before small letters,
// which puts header and trailer last. NewOrderSingle has a third string, the same description that
// ends its line in the classes header. The literal 6 must match the rows of msgpairs, and 11 those
// of fldpairs, which the types source defines and this text merely declares. Both tables are
// static inside ctx, so they are built on the first call, ahead of _ctx, which takes them as
// arguments.
const char *const classes_source_body = R"(#include "Dorir_types.hpp"
#include "Dorir_router.hpp"
#include "Dorir_classes.hpp"
$SEP
namespace ZELK {
namespace FIX4400 {

namespace {

$SEP

const char *cn[] // Component names
{
   "",
   "Parties", // 1
};

} // namespace

$SEP
const FIX4400::Dorir_BaseMsgEntry::Pair msgpairs[] 
{
   { "0", { Type2Type<FIX4400::Heartbeat>(), "Heartbeat" } },
   { "8", { Type2Type<FIX4400::ExecutionReport>(), "ExecutionReport" } },
   { "D", { Type2Type<FIX4400::NewOrderSingle>(), "NewOrderSingle",
      "Order entry" } },
   { "S", { Type2Type<FIX4400::Quote>(), "Quote" } },
   { "header", { Type2Type<FIX4400::header, bool>(), "header" } },
   { "trailer", { Type2Type<FIX4400::trailer, bool>(), "trailer" } }
}; // 6

extern const Dorir_BaseEntry::Pair fldpairs[];

/// Compiler generated metadata object, accessed through this function.
const ZKMetaCntx& ctx() // avoid SIOF
{
   static const Dorir_BaseMsgEntry bme(msgpairs, 6);
   static const Dorir_BaseEntry be(fldpairs, 11);
   static const ZKMetaCntx _ctx(4400, bme, be, cn, "FIX.4.4");
   return _ctx;
}

} // namespace FIX4400

// Compiler generated metadata object accessible outside namespace through this function.
extern "C"
{
   const ZKMetaCntx& FIX4400_ctx() { return FIX4400::ctx(); }
}

} // namespace ZELK
)";

// One alias per used field, in number order, eleven in total; field 999 of the schema has no use
// in a message and so doesn't appear. A field with a list of values is followed by one constant
// per value and a _realm_els count: Side has BUY and SELL, so 2, and MsgType has 4. The FieldTable
// alias at the end is the name through which the classes and types sources refer to the field
// table.
const char *const types_header_body = R"(namespace ZELK {
namespace FIX4400 {

$SEP
using BeginString = Field<zkString, 8>;
$SEP
using BodyLength = Field<Length, 9>;
$SEP
using CheckSum = Field<zkString, 10>;
$SEP
using ClOrdID = Field<zkString, 11>;
$SEP
using MsgType = Field<zkString, 35>;
const char *const MsgType_HEARTBEAT("0");
const char *const MsgType_EXECUTION_REPORT("8");
const char *const MsgType_ORDER_SINGLE("D");
const char *const MsgType_QUOTE("S");
const size_t MsgType_realm_els(4);
$SEP
using Side = Field<char, 54>;
const char Side_BUY('1');
const char Side_SELL('2');
const size_t Side_realm_els(2);
$SEP
using Text = Field<zkString, 58>;
$SEP
using TestReqID = Field<zkString, 112>;
$SEP
using PartyID = Field<zkString, 448>;
$SEP
using PartyRole = Field<int, 452>;
$SEP
using NoPartyIDs = Field<NumInGroup, 453>;
$SEP
using Dorir_BaseEntry = FieldTable;

} // namespace FIX4400
} // namespace ZELK
)";

// Values and descriptions are parallel arrays: entry 0 of Side_realm, '1', belongs to BUY. The
// cast to const void * drops type and length, so the realmbases row states both, ft_string with 4
// or ft_char with 2. fldpairs points into realmbases by index, MsgType at 0 and Side at 1, so
// those rows can't be reordered alone. The extern declaration before the definition matters
// because a const at namespace scope otherwise has internal linkage, and the classes source
// couldn't link to fldpairs.
const char *const types_source_body = R"(#include "Dorir_types.hpp"
$SEP
namespace ZELK {
namespace FIX4400 {

namespace {

$SEP
const char *const MsgType_realm[]  
   { "0", "8", "D", "S" };
const char *MsgType_descriptions[]  
   { "HEARTBEAT", "EXECUTION_REPORT", "ORDER_SINGLE", "QUOTE" };
const char Side_realm[]  
   { '1', '2' };
const char *Side_descriptions[]  
   { "BUY", "SELL" };

$SEP
const RealmBase realmbases[] 
{
   { reinterpret_cast<const void *>(MsgType_realm), RealmBase::dt_set, FieldTrait::ft_string, 4, MsgType_descriptions },
   { reinterpret_cast<const void *>(Side_realm), RealmBase::dt_set, FieldTrait::ft_char, 2, Side_descriptions },
};

$SEP

} // namespace

$SEP
extern const Dorir_BaseEntry::Pair fldpairs[];
const Dorir_BaseEntry::Pair fldpairs[] 
{
   { 8, { Type2Type<FIX4400::BeginString>(), "BeginString", 8 } },
   { 9, { Type2Type<FIX4400::BodyLength>(), "BodyLength", 9 } },
   { 10, { Type2Type<FIX4400::CheckSum>(), "CheckSum", 10 } },
   { 11, { Type2Type<FIX4400::ClOrdID>(), "ClOrdID", 11 } },
   { 35, { Type2Type<FIX4400::MsgType, char *const>(), "MsgType", 35, &FIX4400::realmbases[0] } },
   { 54, { Type2Type<FIX4400::Side, char>(), "Side", 54, &FIX4400::realmbases[1] } },
   { 58, { Type2Type<FIX4400::Text>(), "Text", 58 } },
   { 112, { Type2Type<FIX4400::TestReqID>(), "TestReqID", 112 } },
   { 448, { Type2Type<FIX4400::PartyID>(), "PartyID", 448 } },
   { 452, { Type2Type<FIX4400::PartyRole>(), "PartyRole", 452 } },
   { 453, { Type2Type<FIX4400::NoPartyIDs>(), "NoPartyIDs", 453 } }
}; // 11
} // namespace FIX4400

} // namespace ZELK
)";

// Compares two complete files, so a stray blank line or a changed order fails as surely as wrong
// content. The bodies above hold the schema-dependent text; guards, preambles and include blocks
// are put around them here.
TEST_F(SchemaOutput, ClassesHeaderAndTraitsSourceWhole)
{
   compile(sample_schema);
   EXPECT_EQ("", err);
   EXPECT_EQ(0u, run.diagnostics.errors);

   // These two blocks come from the generator's own functions, so the test fixes their place in
   // the file, not their wording.
   std::ostringstream macros, engine;
   write_export_macros(macros, "FIX4400");
   write_engine_includes(engine, ctx);
   const std::string classes(replaced(replaced(expand(classes_header_body), "$HEADER", fixed_text(cs_header_preamble)),
                                      "$TRAILER", fixed_text(cs_trailer_preamble)));
   const std::string header_guard(guard(GenerationContext::classes_hpp));
   // A header consists of preamble, guard, body and a closing #endif that repeats the guard. The
   // classes header also has the export macros, ahead of the classes that need them.
   EXPECT_EQ(masked(preamble(GenerationContext::classes_hpp, true) + "#ifndef " + header_guard + "\n#define " +
                    header_guard + "\n\n" + macros.str() + classes + "#endif // " + header_guard + "\n"),
             output(GenerationContext::classes_hpp));

   // A source has no guard, and its preamble is asked for with false where the headers pass true.
   // The common includes stand before the engine includes, and the schema's own headers open the
   // body.
   EXPECT_EQ(masked(preamble(GenerationContext::traits_cpp, false) + fixed_text(cs_generated_includes) + "\n" +
                    engine.str() + expand(traits_body)),
             output(GenerationContext::traits_cpp));
}

// Takes four more files through the same comparison. The bodies use each other's names, so
// renaming a message or field in the sample schema means editing several of them.
TEST_F(SchemaOutput, RouterClassesSourceAndTypesFilesWhole)
{
   compile(sample_schema);
   EXPECT_EQ("", err);

   std::ostringstream engine;
   write_engine_includes(engine, ctx);
   const std::string includes(fixed_text(cs_generated_includes) + "\n" + engine.str());
   const std::string router_guard(guard(GenerationContext::router_hpp)),
      types_guard(guard(GenerationContext::types_hpp));
   EXPECT_EQ(masked(preamble(GenerationContext::router_hpp, true) + "#ifndef " + router_guard + "\n#define " +
                    router_guard + "\n\n" + expand(router_body) + "#endif // " + router_guard + "\n"),
             output(GenerationContext::router_hpp));
   EXPECT_EQ(masked(preamble(GenerationContext::classes_cpp, false) + includes + expand(classes_source_body)),
             output(GenerationContext::classes_cpp));
   EXPECT_EQ(masked(preamble(GenerationContext::types_hpp, true) + "#ifndef " + types_guard + "\n#define " +
                    types_guard + "\n\n" + expand(types_header_body) + "#endif // " + types_guard + "\n"),
             output(GenerationContext::types_hpp));
   EXPECT_EQ(masked(preamble(GenerationContext::types_cpp, false) + includes + expand(types_source_body)),
             output(GenerationContext::types_cpp));
}

TEST_F(SchemaOutput, VerboseStatisticsAndUnusedFields)
{
   // Set before compile, because the reports are printed while it runs.
   run.settings.verbose = run.settings.unused = true;
   compile(sample_schema);
   // The numbers tie in with the bodies above. Twelve fields are the eleven in fldpairs plus 999;
   // six messages include header and trailer. Number 453 is the one category, and its three groups
   // fall into two variants: the one shared by ExecutionReport and NewOrderSingle counts as 2
   // common, the one in Quote as 1 unique.
   EXPECT_EQ("12 fields defined\n"
             "3 repeating groups defined\n"
             "6 messages defined\n"
             "1 components defined\n"
             "1 repeating group catagories (2 variants, 2 common, 1 unique) processed\n"
             "Unused fields: Unused(999)\n"
             "11 of 12 fields used in messages\n",
             out);
}

// Same schema with sharing off: the two equal groups are no longer merged, so 2 variants become 3,
// common drops from 2 to 0 and unique rises from 1 to 3.
TEST_F(SchemaOutput, NosharedGivesEveryGroupItsOwnTraits)
{
   run.settings.noshared = true;
   run.settings.verbose = true;
   compile(sample_schema);
   EXPECT_NE(std::string::npos, out.find("1 repeating group catagories (3 variants, 0 common, 3 unique) processed\n"))
      << out;

   const std::string traits(output(GenerationContext::traits_cpp));
   EXPECT_NE(std::string::npos, traits.find(expand(R"(//
// Shared groups disabled (--noshared). Static traits are now exposed.
//
$SEP
// Message traits
)"))) << traits;
   // Without sharing, a group's row in its parent gains the traits and the field count of the
   // nested class; in the shared form the row ends at 0x1c. NoPartyIDs needs no qualification
   // there, since the initializer of a static member is looked up in the scope of its class.
   // get_traits returns the address of an array, so it doesn't matter that this array is defined
   // further down.
   EXPECT_NE(std::string::npos, traits.find(expand(R"($SEP
const FieldTrait NewOrderSingle::_traits[]
{
   {  11,15,  1,  0,0x05}, {  54, 7,  3,  0,0x05}, { 453, 1,  2,  1,0x1c, 
      NoPartyIDs::get_traits(), NoPartyIDs::get_fieldcnt()
   }
};
const FieldTrait_Hash_Array NewOrderSingle::_ftha(NewOrderSingle::_traits, NewOrderSingle::_fieldcnt);
const MsgType NewOrderSingle::_msgtype("D");
$SEP
const FieldTrait NewOrderSingle::NoPartyIDs::_traits[]
{
   { 448,15,  1,  0,0x04}, { 452, 1,  2,  0,0x04}
};
const FieldTrait_Hash_Array 
   NewOrderSingle::NoPartyIDs::_ftha(NewOrderSingle::NoPartyIDs::_traits, NoPartyIDs::_fieldcnt);
const MsgType NewOrderSingle::NoPartyIDs::_msgtype("NoPartyIDs");
)"))) << traits;
   // V1 is the suffix of the shared definition NoPartyIDsV1, so its absence shows that neither the
   // block nor a reference to it was written.
   EXPECT_EQ(std::string::npos, traits.find("V1")) << traits;

   const std::string classes(output(GenerationContext::classes_hpp));
   EXPECT_EQ(std::string::npos, classes.find("shares static data")) << classes;
   // The hash is 0x3 here and 0x233b1e54 in the shared form, so it doesn't depend on the group's
   // field list alone.
   EXPECT_NE(std::string::npos,
             classes.find("   /// NoPartyIDs (453), application, 2 fields, 0 groups, is unique, hash: 0x3\n"
                          "   // ExecutionReport::NoPartyIDs\n"))
      << classes;
}

TEST_F(SchemaOutput, FieldNamedLikeAMessageIsReportedAndTheOutputsStayComplete)
{
   // The inner replacement uses the new field in a message, the outer one declares it as number
   // 1001. The use matters because an unused field such as 999 gets no alias, and it is the alias
   // Quote that would collide with the class Quote in the same namespace.
   const std::string schema(
      replaced(replaced(sample_schema, "<field name='TestReqID' required='N'/>",
                        "<field name='TestReqID' required='N'/><field name='Quote' required='N'/>"),
               "<field number='999'",
               "<field number='1001' name='Quote' type='STRING'/>\n"
               "    <field number='999'"));
   compile(schema);
   EXPECT_EQ("sample.xml: error: field 'Quote' (1001) and message 'Quote' (S) declare the same name\n", err);
   EXPECT_EQ(1u, run.diagnostics.errors);
   // The clash is counted as an error but doesn't stop the writers: the closing guard is the last
   // line of the file, so finding it shows that the header was written to its end.
   const std::string classes(output(GenerationContext::classes_hpp));
   EXPECT_NE(std::string::npos, classes.find("#endif // " + guard(GenerationContext::classes_hpp) + "\n")) << classes;
}

TEST_F(SchemaOutput, NothingIsWrittenWhenFieldsOrMessagesFailToLoad)
{
   // Text is field 58, and the error quotes its line in the schema, so lines added above it in
   // sample_schema shift the expected 55.
   const std::string bad_field(replaced(sample_schema, "number='58'", "number='abc'"));
   // The second schema wraps the content of messages in an XML comment, which leaves the element
   // present but empty. XML comments don't nest, so that part of sample_schema can't contain one
   // of its own.
   struct Case
   {
      std::string schema;
      const char *error;
   } const cases[] = {
      {bad_field, "sample.xml:55: error: Failed to convert (stoul) number abc in Text\n"},
      {replaced(replaced(sample_schema, "<messages>", "<messages><!--"), "</messages>", "--></messages>"),
       "error: No messages found in sample.xml\n"},
   };
   for (const Case &c : cases)
   {
      // The fixture object lives through both cases, so what the first one left behind has to go
      // before the error text and the count of 1 are checked again.
      next_run();
      compile(c.schema);
      EXPECT_EQ(c.error, err);
      EXPECT_EQ(1u, run.diagnostics.errors);
      // Walks the outputs by index, which relies on the enumerators running from 0 up to count
      // without gaps; the index is printed on failure because an unexpected text alone may not
      // tell which output it came from.
      for (int i = 0; i < GenerationContext::count; ++i)
         EXPECT_EQ("", text_of(ctx, static_cast<GenerationContext::Output>(i))) << i;
   }
}

} // namespace
