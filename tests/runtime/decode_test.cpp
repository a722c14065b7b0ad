// Decoding: the framing and the structure of a message, each fault with its
// SessionRejectReason and RefTagID; groups into the generated group classes'
// entries; one object reused without allocating.

#include "runtime/fixture.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant initialisation sets this to zero before any dynamic initialiser can allocate. It counts
// for the whole program, so a test compares two readings and not the value itself.
std::atomic<long> allocations{0};

} // namespace

// every allocation of the program counted, for the reused message (not under
// AddressSanitizer, which has allocators of its own)
#if !defined(__SANITIZE_ADDRESS__)
#define ZKC_COUNTS_ALLOCATIONS 1
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// A replacement must be defined at global scope, hence the break in the unnamed namespace. The
// library's default array form calls this one, so arrays are counted too.
void *operator new(std::size_t size)
{
   // Counted before the attempt, so a failed allocation counts as well.
   ++allocations;
   // malloc may return null for a size of zero, which would look like exhausted memory; operator
   // new has to return a real pointer, so one byte is requested.
   if (void *p = std::malloc(size ? size : 1))
      return p;
   throw std::bad_alloc();
}
// Memory now comes from malloc, so both forms of delete must hand it to free. Releases are not
// counted.
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace {

using namespace ZELK;
using namespace ZELK::RT;
using rttest::header;
using rttest::message;

// One row of a fault table: the bytes to decode and the fault they must give. The name appears in
// the failure messages, since a loop runs all rows of a table.
struct Case
{
   const char *name;
   std::string bytes;
   int code;
   // Zero where the field has no readable tag to refer to, as with letters or a leading zero.
   unsigned tag;
};

/// A valid order whose text `from` is replaced by `to`, framed afresh.
std::string order_with(const std::string &from, const std::string &to)
{
   std::string body = header("D") + rttest::order_body();
   // Just the first occurrence is replaced, so the search texts carry separators, as in "|55=", to
   // hit the start of a field.
   const std::size_t at = body.find(from);
   if (at == std::string::npos)
      ADD_FAILURE() << "no " << from << " in the order";
   else
      body.replace(at, from.size(), to);
   // BodyLength and CheckSum are computed after the change, so the framing is valid and the
   // decoder gets as far as the altered field.
   return message(body);
}

/// The message with a CheckSum one more than its bytes give.
std::string wrong_check_sum(const std::string &bytes)
{
   // The last four bytes are the three digits and the closing separator.
   const unsigned given = std::stoul(bytes.substr(bytes.size() - 4, 3));
   char check[8];
   // The remainder keeps the value within three digits: 255 becomes 000, not 256.
   std::snprintf(check, sizeof check, "%03u", (given + 1) % 256);
   return bytes.substr(0, bytes.size() - 4) + check + "\001";
}

/// The valid order with its bytes from `from` replaced, framing and all.
std::string raw_with(const std::string &from, const std::string &to)
{
   // The framing is not recomputed, so BodyLength and CheckSum may no longer fit the bytes. Rows
   // built this way also check that the earlier fault is the one reported. The detour through the
   // shown form lets callers write | for the separator.
   std::string bytes = rttest::shown(message(header("D") + rttest::order_body()));
   bytes.replace(bytes.find(from), from.size(), to);
   return rttest::soh(bytes);
}

TEST(Decode, FramingFaultsInTheirOrder)
{
   const std::string valid = message(header("D") + rttest::order_body());
   const std::string shown = rttest::shown(valid);
   // This is the number of digits in the BodyLength value, not the length itself: the prefix takes
   // 12 characters, so a value of 123 puts "|35=" at position 15 and gives 3.
   const std::size_t body_length = shown.find("|35=") - 12; // after "8=FIX.4.4|9="
   const Case cases[] = {
      {"BeginString not first", rttest::soh("9=5|" + shown), 14, 8},
      {"another BeginString", raw_with("8=FIX.4.4", "8=FIX.4.2"), 5, 8},
      {"BodyLength not second", raw_with("|9=", "|49=X|9="), 14, 9},
      {"BodyLength no number", raw_with("|9=", "|9=x"), 6, 9},
      {"MsgType not third", raw_with("|35=D|", "|49=X|35=D|"), 14, 35},
      {"MsgType empty", raw_with("|35=D|", "|35=|"), 4, 35},
      {"no CheckSum last", valid.substr(0, valid.size() - 7), 14, 10},
      {"nothing after the CheckSum", valid + "X", 14, 10},
      {"CheckSum of two digits", raw_with(shown.substr(shown.size() - 7), "10=12|"), 6, 10},
      {"BodyLength too small", raw_with("|9=" + shown.substr(12, body_length) + "|", "|9=1|"), 5, 9},
      {"CheckSum wrong", wrong_check_sum(valid), 5, 10},
      {"empty", "", 14, 8},
   };
   codec::Decoder decoder(ctx());
   for (const Case &c : cases)
   {
      codec::Fault fault;
      // A framing fault yields no message object at all.
      EXPECT_EQ(decoder.decode(c.bytes, fault), nullptr) << c.name;
      EXPECT_EQ(fault.code(), c.code) << c.name << ": " << fault.text;
      EXPECT_EQ(fault.tag, c.tag) << c.name << ": " << fault.text;
   }
   codec::Fault fault;
   // The same decoder has just refused every row, so this also shows that no fault is carried over
   // to the next message.
   EXPECT_NE(decoder.decode(valid, fault), nullptr);
   EXPECT_FALSE(fault) << fault.text;
}

TEST(Decode, StructureFaultsWithTheirReasonAndTag)
{
   // Nine digits are still read as a tag and then found undefined (3), while ten digits are no tag
   // at all (0). A header field repeated after the body counts as a duplicate (13) rather than as
   // out of place (14). In the last row three bytes of data take in "ab" and its separator, so the
   // byte after them is not a separator.
   const Case cases[] = {
      {"unknown MsgType", message(header("ZZ") + "11=X|"), 11, 35},
      {"tag of letters", order_with("|55=", "|5x=1|55="), 0, 0},
      {"tag with a leading zero", order_with("|55=", "|055=A|55="), 0, 0},
      {"field without =", order_with("|55=", "|55|55="), 0, 0},
      {"tag of ten digits", order_with("|55=", "|1000000055=A|55="), 0, 0},
      {"tag of nine digits", order_with("|55=", "|100000055=A|55="), 3, 100000055},
      {"undefined tag", order_with("|55=", "|9999=1|55="), 3, 9999},
      {"field of another message", order_with("|55=", "|262=R|55="), 2, 262},
      {"body field twice", order_with("|55=ABC|", "|55=ABC|55=ABC|"), 13, 55},
      {"header field twice", order_with("|56=YOU|", "|56=YOU|56=YOU|"), 13, 56},
      {"header field after the body", order_with("|55=ABC|", "|55=ABC|43=Y|"), 14, 43},
      {"header field repeated after the body", order_with("|55=ABC|", "|55=ABC|56=YOU|"), 13, 56},
      {"body field after the trailer", message(header("D") + rttest::order_body() + "93=2|89=ab|58=late|"), 14, 58},
      {"CheckSum before the end", order_with("|55=", "|10=000|55="), 14, 10},
      {"group entry without its first field", order_with("|448=P1|447=D|", "|447=D|448=P1|"), 15, 447},
      {"group fields out of their order", order_with("|447=D|452=3|", "|452=3|447=D|"), 15, 447},
      {"group field twice in an entry", order_with("|447=D|452=3|", "|447=D|447=D|452=3|"), 15, 447},
      {"more entries than the count", order_with("|453=2|", "|453=1|"), 16, 453},
      {"fewer entries than the count", order_with("|453=2|", "|453=3|"), 16, 453},
      {"nested group short of its count", order_with("|802=1|", "|802=2|"), 16, 802},
      {"count of no number", order_with("|453=2|", "|453=two|"), 6, 453},
      {"count without a value", order_with("|453=2|", "|453=|"), 4, 453},
      {"data longer than its Length says", order_with("|44=12.5|", "|44=12.5|354=3|355=ab|"), 6, 355},
   };
   codec::Decoder decoder(ctx());
   for (const Case &c : cases)
   {
      codec::Fault fault;
      decoder.decode(c.bytes, fault);
      EXPECT_EQ(fault.code(), c.code) << c.name << ": " << fault.text;
      EXPECT_EQ(fault.tag, c.tag) << c.name << ": " << fault.text;
      EXPECT_FALSE(fault.text.empty()) << c.name;
   }
}

TEST(Decode, FaultTextsNameFieldsAndMessages)
{
   codec::Decoder decoder(ctx());
   // Each text gives the reason, a colon and then the particulars with names from the schema. For
   // a wrong count it states both the number given and the number of entries found.
   const std::pair<std::string, std::string> cases[] = {
      {order_with("|55=", "|262=R|55="), "Tag not defined for this message type: MDReqID (262) is not a field of "
                                         "NewOrderSingle (D)"},
      {order_with("|453=2|", "|453=3|"),
       "Incorrect NumInGroup count for repeating group: NoPartyIDs (453) says 3, 2 entries follow"},
      {order_with("|448=P1|447=D|", "|447=D|448=P1|"),
       "Repeating group fields out of order: PartyIDSource (447) before PartyID (448), which begins each entry of "
       "NoPartyIDs (453)"},
      {message(header("ZZ")), "Invalid MsgType: the schema has no message of type 'ZZ'"},
      {order_with("|55=", "|9999=1|55="), "Undefined tag: the schema defines no field 9999"},
   };
   for (const auto &[bytes, text] : cases)
   {
      codec::Fault fault;
      decoder.decode(bytes, fault);
      EXPECT_EQ(fault.text, text);
   }
}

TEST(Decode, GroupsNestedIntoTheGeneratedGroupClasses)
{
   codec::Decoder decoder(ctx());
   codec::Fault fault;
   // Nothing marks the end of a group: the second 269 closes the open 802 and 453 groups and
   // begins the second market data entry. The two 628 fields before 262 form a group of the
   // header.
   const std::string bytes = message(header("W") + "627=2|628=HOP1|628=HOP2|262=R1|268=2|269=0|270=10.5|271=100|"
                                                   "453=1|448=P1|802=2|523=S1|523=S2|269=1|270=10.75|");
   Message *msg = decoder.decode(bytes, fault);
   ASSERT_NE(msg, nullptr);
   ASSERT_FALSE(fault) << fault.text;
   auto *data = dynamic_cast<MarketData *>(msg);
   ASSERT_NE(data, nullptr);
   EXPECT_EQ(data->get<MDReqID>(), std::string("R1"));
   const GroupBase &entries = data->group<MarketData::NoMDEntries>();
   ASSERT_EQ(entries.size(), 2u);
   EXPECT_EQ(entries[0].get<MDEntryPx>(), 10.5);
   EXPECT_EQ(entries[1].get<MDEntryType>(), '1');
   EXPECT_FALSE(entries[1].has<MDEntrySize>());
   // the entries are what the generated group classes make
   EXPECT_EQ(entries[0].traits(), MarketData::NoMDEntries::get_traits());
   const GroupBase *parties = entries[0].find_group(453);
   ASSERT_NE(parties, nullptr);
   // The cast returns null for any other class, so equality with the non-null pointer proves the
   // nested generated class was made.
   EXPECT_EQ(dynamic_cast<const MarketData::NoMDEntries::NoPartyIDs *>(parties), parties);
   ASSERT_EQ(parties->size(), 1u);
   const GroupBase *subs = (*parties)[0].find_group(802);
   ASSERT_EQ(subs->size(), 2u);
   EXPECT_EQ((*subs)[1].get<PartySubID>(), std::string("S2"));
   // The second entry has no 453 field, yet its group can be asked for and is empty.
   EXPECT_TRUE(entries[1].find_group(453)->empty());
   // the header's group
   ASSERT_EQ(msg->header().find_group(627)->size(), 2u);
   EXPECT_EQ((*msg->header().find_group(627))[1].get<HopCompID>(), std::string("HOP2"));
}

TEST(Decode, DataFieldsAreAsLongAsTheirLengthFields)
{
   codec::Decoder decoder(ctx());
   codec::Fault fault;
   // Each data value contains separators that must not end it: 91 has five bytes (a, separator, b,
   // =, c), 355 has four that look like the start of a CheckSum, and 89 has three.
   const std::string bytes =
      message(header("D") + "90=5|91=a|b=c|" + rttest::order_body() + "354=4|355=|10=|58=after|93=3|89=x|y|");
   Message *msg = decoder.decode(bytes, fault);
   ASSERT_NE(msg, nullptr);
   ASSERT_FALSE(fault) << fault.text;
   EXPECT_EQ(msg->header().get_text(91), std::optional<std::string_view>("a\001b=c"));
   // An octal escape takes at most three digits, so this is the separator followed by "10=".
   EXPECT_EQ(msg->get_text(355), std::optional<std::string_view>("\00110=")); // not the CheckSum
   EXPECT_EQ(msg->get<Text>(), std::string("after"));
   EXPECT_EQ(msg->trailer().get_text(89), std::optional<std::string_view>("x\001y"));
}

TEST(Decode, OneObjectReusedHoldsOnlyTheLastMessageAndAllocatesNothing)
{
   codec::Decoder decoder(ctx());
   codec::Fault fault;
   // The two messages differ in shape, so leftovers would show: the second lacks 262 and the price
   // 270 and has a 271 in its second entry.
   const std::string first = message(header("W") + "262=R1|268=2|269=0|270=10.5|453=1|448=P1|269=1|");
   const std::string second = message(header("W") + "268=2|269=1|453=1|448=P2|269=0|271=5|");
   Message *msg = decoder.decode(first, fault);
   ASSERT_NE(msg, nullptr);
   ASSERT_FALSE(fault) << fault.text;
   EXPECT_FALSE(codec::validate(*msg));
   // The decoder returns the same object again, so msg now holds the second message and the values
   // of the first are gone.
   EXPECT_EQ(decoder.decode(second, fault), msg);
   ASSERT_NE(msg->find_group(268), nullptr);
   const GroupBase &entries = *msg->find_group(268);
   EXPECT_FALSE(msg->has(262));
   EXPECT_FALSE(entries[0].has(270));
   EXPECT_EQ(entries[0].find_group(453)->size(), 1u);
   EXPECT_EQ(entries[1].get<MDEntrySize>(), 5.0);
   EXPECT_TRUE(entries[1].find_group(453)->empty());

   // The order is second, first, second, so storage for both shapes exists before counting starts.
   for (int i = 0; i < 3; ++i) // the objects and buffers of both shapes made
      decoder.decode(i % 2 ? first : second, fault);
   // Between this reading and the comparison only decoding and validation should run; an
   // expectation inside the loop could allocate and be counted.
   const long before = allocations;
   for (int i = 0; i < 10; ++i)
   {
      decoder.decode(i % 2 ? first : second, fault);
      // Validation falls within the counted stretch, so it must not allocate either.
      fault = codec::validate(*msg);
   }
#ifdef ZKC_COUNTS_ALLOCATIONS
   EXPECT_EQ(allocations - before, 0);
#else
   (void)before;
#endif
   // This is the validation result of the last round, i = 9, which decoded the first message.
   EXPECT_FALSE(fault) << fault.text;
}

TEST(Decode, IntoAGivenObjectOfItsType)
{
   NewOrderSingle order;
   // This overload fills the caller's object and returns the fault, which tests false when there
   // is none.
   EXPECT_FALSE(codec::decode(message(header("D") + rttest::order_body()), order));
   EXPECT_EQ(order.get<Symbol>(), std::string("ABC"));
   // of another type, or no message at all: the object says so, and holds nothing
   codec::Fault fault = codec::decode(message(header("W") + "268=0|"), order);
   EXPECT_EQ(fault.code(), 11);
   EXPECT_EQ(fault.text, "Invalid MsgType: MsgType 'W' read into a message object of type 'D'");
   // The symbol of the order decoded before must be gone, even though the new message was refused.
   EXPECT_FALSE(order.has<Symbol>());
   // The object keeps its refused state, so validating it later gives the same reason.
   EXPECT_EQ(codec::validate(order).code(), 11);
   EXPECT_EQ(codec::decode("9=1\001", order).code(), 14);
   Empty unbound;
   // An Empty built directly has no schema attached, so it is refused although the type matches.
   EXPECT_EQ(codec::decode(message(header("e")), unbound).code(), 11);
}

} // namespace
