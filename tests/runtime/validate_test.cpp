// Validation: each type's format, the permitted values, the required fields,
// and which of two faults comes first.

#include "runtime/fixture.hpp"

#include <gtest/gtest.h>

namespace {

using namespace ZELK;
using namespace ZELK::RT;
using rttest::header;
using rttest::message;

/// The verdict on a Types message holding tag=text: in its body, or for SendingTime (52) in its header.
std::string types_verdict(unsigned tag, const std::string &text)
{
   codec::Decoder decoder(ctx());
   const std::string field = std::to_string(tag) + "=" + text + "|";
   // SendingTime needs a header built by hand, because header() already holds a valid 52. A second
   // one in the body would be a fault of the structure and hide the one of the format.
   return rttest::verdict(
      rttest::check(decoder, message(tag == 52 ? "35=U1|49=ME|56=YOU|34=7|" + field : header("U1") + field)));
}

/// The verdict's code and tag: "6 5001".
std::string code_and_tag(const std::string &verdict)
{
   // Cuts at the second space. "ok" has no space at all: npos + 1 wraps to 0, the second search
   // finds nothing either, and the whole text is returned.
   return verdict.substr(0, verdict.find(' ', verdict.find(' ') + 1));
}

TEST(Validate, EachTypesFormat)
{
   struct Case
   {
      unsigned tag;
      std::vector<std::string> good, bad;
   };
   // The good texts must pass the permitted values too, as "ok" is expected: "007" passes for 5001
   // because it reads as 7. The limits shown include a 60th second, fractions of up to twelve
   // digits, weeks 1 to 5, and 29 February in 2000 but not in 1900.
   const Case cases[] = {
      {5001, {"-5", "7", "42", "007"}, {"1.0", "x", "-", "+7", "7 "}},                        // int
      {5003, {"1", "09", "31"}, {"0", "32", "123", "-1"}},                                    // DayOfMonth
      {5004, {"0", "123456789012"}, {"-1", "1.0"}},                                           // SeqNum
      {5005, {"0", "12"}, {"-1", "a"}},                                                       // NumInGroup
      {5006, {"35", "9999"}, {"035", "0"}},                                                   // TagNum
      {5007, {"Y", "N"}, {"y", "YES", "1"}},                                                  // Boolean
      {5008, {"1", "-1.5", ".5", "5.", "0.000001"}, {"1e5", "1.2.3", "-", ".", "1,5", " 1"}}, // float
      {5009, {"1000000.25"}, {"1 000"}},                                                      // Amt
      {5013, {"XLON", "XLON XNYS XPAR"}, {"XLON  XNYS", " XLON", "XLON "}},                   // MultipleStringValue
      {5016, {"202402", "20240229", "202402w1", "202402w5"}, {"202413", "20230229", "202402w6", "2024021", "2024"}},
      {5017,
       {"10:00:00", "23:59:60", "10:00:00.1", "10:00:00.123456789012"},
       {"24:00:00", "10:60:00", "10:00", "10:00:00.", "10:00:00.1234567890123", "10:00:00Z"}},        // UTCTimeOnly
      {5018, {"20240229", "20000229"}, {"20230229", "19000229", "20240230", "2024-01-01", "240101"}}, // UTCDateOnly
      {5019, {"20241231"}, {"20241232"}},                                                             // LocalMktDate
      {5020,
       {"10:00Z", "10:00:00Z", "10:00:00.5+05:30", "10:00-03", "23:59:59.999-12:00"},
       {"10:00:00", "10:00Y", "10:00+5", "10:00+05:3", "10:00+15"}},                                  // TZTimeOnly
      {5021, {"20240102-10:00Z", "20240102-10:00:00.123+01"}, {"20240102-10:00", "20240102 10:00Z"}}, // TZTimestamp
      {52,
       {"20240102-10:00:00", "20240102-10:00:00.123456"},
       {"20240102-10:00", "2024-01-02T10:00:00", "20240102-10:00:00.", "20240132-10:00:00"}}, // UTCTimestamp
   };
   for (const Case &c : cases)
   {
      for (const std::string &text : c.good)
         EXPECT_EQ(types_verdict(c.tag, text), "ok") << c.tag << "=" << text;
      // Reason 6 is expected also for fields with permitted values, such as 5001, so the format is
      // judged before the set.
      for (const std::string &text : c.bad)
         EXPECT_EQ(code_and_tag(types_verdict(c.tag, text)), "6 " + std::to_string(c.tag)) << c.tag << "=" << text;
   }
   // One verdict is compared in full, to hold the wording with the field's name, its tag, the
   // value and the type.
   EXPECT_EQ(types_verdict(5021, "20240102-10:00"),
             "6 5021 Incorrect data format for value: ZonedStamp (5021) is '20240102-10:00', not of type TZTimestamp");
}

TEST(Validate, PermittedValuesOfEachKind)
{
   struct Case
   {
      unsigned tag;
      std::vector<std::string> good, bad;
   };
   // The bad texts here are well formed, so the reason is 5 and not 6. A range includes both its
   // ends, 0 and 100. Decimals are compared as numbers, so "1.250" matches 1.25. Texts must match
   // whole and in their case, and a multiple value fails if one of its parts is not permitted.
   const Case cases[] = {
      {5001, {"-5", "7", "42"}, {"8", "-6", "0"}},             // a set of numbers
      {5002, {"0", "50", "100"}, {"-1", "101"}},               // a range
      {5012, {"OPEN", "CLOSED"}, {"open", "OPENED", "CLOSE"}}, // a set of texts
      {5013, {"XPAR", "XLON XPAR"}, {"XBAD", "XLON XBAD"}},    // multiple texts
      {5022, {"0.5", "1.25", "1.250", ".5"}, {"0.75", "1.2"}}, // a set of decimals
      {5007, {"Y"}, {}},
   };
   for (const Case &c : cases)
   {
      for (const std::string &text : c.good)
         EXPECT_EQ(types_verdict(c.tag, text), "ok") << c.tag << "=" << text;
      for (const std::string &text : c.bad)
         EXPECT_EQ(code_and_tag(types_verdict(c.tag, text)), "5 " + std::to_string(c.tag)) << c.tag << "=" << text;
   }
   codec::Decoder decoder(ctx());
   // Each pair is a piece of the valid order and what replaces it. The '|' on both sides makes the
   // search match whole fields. The last two pairs keep 44 and add field 18 after it.
   const std::pair<std::string, std::string> orders[] = {
      {"|54=1|", "|54=9|"},               // characters
      {"|447=D|452=3|", "|447=D|452=2|"}, // in a group entry
      {"|44=12.5|", "|44=12.5|18=1 G|"},  // multiple characters, each permitted
      {"|44=12.5|", "|44=12.5|18=1 Z|"},
   };
   // In step with the pairs above. These are beginnings of verdicts: "5 452 " ends in a space so
   // that no longer tag can match.
   const std::string expected[] = {
      "5 54 Value is incorrect (out of range) for this tag: Side (54) is '9', which is not "
      "one of its values",
      "5 452 ", "ok", "5 18 "};
   for (std::size_t i = 0; i < 4; ++i)
   {
      std::string body = header("D") + rttest::order_body();
      // The piece must occur in the body: replace() throws std::out_of_range when find() returns
      // npos.
      body.replace(body.find(orders[i].first), orders[i].first.size(), orders[i].second);
      const std::string verdict = rttest::verdict(rttest::check(decoder, message(body)));
      EXPECT_EQ(verdict.substr(0, expected[i].size()), expected[i]) << verdict;
   }
}

TEST(Validate, RequiredFieldsWhereverTheyAre)
{
   codec::Decoder decoder(ctx());
   // A count of 0 satisfies a required group, while leaving the count out doesn't. In the last
   // case the parties stand inside a market data entry and need nothing but their 448.
   const std::pair<std::string, std::string> cases[] = {
      {message("35=D|56=YOU|34=7|52=20240102-10:00:00.123|" + rttest::order_body()),
       "1 49 Required tag missing: SenderCompID (49) in the header"},
      {message(header("D") + "453=2|448=P1|448=P2|55=ABC|54=1|60=20240102-10:00:00.000|38=100|40=2|"),
       "1 11 Required tag missing: ClOrdID (11) in NewOrderSingle (D)"},
      {message(header("W") + "262=R|"), "1 268 Required tag missing: NoMDEntries (268) in MarketData (W)"},
      {message(header("W") + "268=0|"), "ok"}, // counted, if with no entries
      {message(header("W") + "268=1|269=0|453=2|448=P1|448=P2|"), "ok"},
   };
   for (const auto &[bytes, verdict] : cases)
      EXPECT_EQ(rttest::verdict(rttest::check(decoder, bytes)), verdict) << rttest::shown(bytes);

   // a required field in an entry, of a message built rather than read
   MarketData data;
   // Decodes into a message of the test's own, which can then be changed. Bytes lacking 269
   // wouldn't do, since that field begins each entry and its absence would be a fault of the
   // structure.
   codec::Fault fault = codec::decode(message(header("W") + "268=2|269=0|269=1|"), data);
   ASSERT_FALSE(fault) << fault.text;
   // Index 1 is the second entry, which the verdict counts from one as "entry 2".
   data.group<MarketData::NoMDEntries>()[1].remove(269);
   EXPECT_EQ(rttest::verdict(codec::validate(data)),
             "1 269 Required tag missing: MDEntryType (269) in entry 2 of NoMDEntries (268)");
   // The new entry has a value of the wrong type and no 269, and entry 2 still lacks its own. The
   // verdict is nevertheless about 270.
   data.group<MarketData::NoMDEntries>().add().set_text(270, "x");
   EXPECT_EQ(code_and_tag(rttest::verdict(codec::validate(data))), "6 270"); // values before required fields
}

TEST(Validate, OfTwoFaultsTheFirstInTheDocumentedOrder)
{
   codec::Decoder decoder(ctx());
   // Leaves out ClOrdID (11), which is required, so the cases that don't add it have a missing
   // field besides their other faults.
   const std::string rest = "60=20240102-10:00:00.000|38=100|40=2|";
   // The first two cases hold the same faults and differ only in where 54=9 stands. In the one
   // that expects "1 49", 11 is missing as well, but the header comes first.
   const std::pair<std::string, std::string> cases[] = {
      // the fields in the order they come: a wrong value before a fault of the structure, and after it
      {header("D") + "11=X|54=9|55=ABC|55=ABC|" + rest, "5 54"},
      {header("D") + "11=X|55=ABC|55=ABC|54=9|" + rest, "13 55"},
      {"35=D|49=ME|56=YOU|34=7|52=20240102|11=X|55=ABC|54=9|" + rest, "6 52"},
      // a wrong value, or a fault of the structure, before a missing field
      {header("D") + "55=ABC|54=9|" + rest, "5 54"},
      {header("D") + "55=ABC|55=ABC|54=1|" + rest, "13 55"},
      // missing fields in the schema's order: the header's first, then the body's
      {"35=D|56=YOU|34=7|52=20240102-10:00:00.123|55=ABC|54=1|" + rest, "1 49"},
      {header("D") + "55=ABC|" + rest, "1 11"},
   };
   for (const auto &[fields, verdict] : cases)
      EXPECT_EQ(code_and_tag(rttest::verdict(rttest::check(decoder, message(fields)))), verdict)
         << rttest::shown(fields);
   // the framing before everything else
   std::string framed = message(header("D") + "11=X|54=9|55=ABC|55=ABC|" + rest);
   // Changes the CheckSum's last digit to one that is surely different. The wrong value and the
   // doubled field are still there, yet only the framing is reported.
   framed[framed.size() - 2] = framed[framed.size() - 2] == '0' ? '1' : '0';
   EXPECT_EQ(code_and_tag(rttest::verdict(rttest::check(decoder, framed))), "5 10");
}

TEST(Validate, ABuiltMessage)
{
   NewOrderSingle order;
   // A new order lacks all its required fields; the first reported is the header's SenderCompID.
   EXPECT_EQ(code_and_tag(rttest::verdict(codec::validate(order))), "1 49");
   ASSERT_FALSE(codec::decode(message(header("D") + rttest::order_body()), order));
   EXPECT_FALSE(codec::validate(order));
   // An empty text stays in the message as a field without a value, which is reason 4 and not a
   // missing field.
   order.set_text(54, "");
   EXPECT_EQ(rttest::verdict(codec::validate(order)), "4 54 Tag specified without a value: Side (54) has no value");
   // '3' is a proper character but not one of Side's values, so the reason changes from 4 to 5.
   order.set(Side('3'));
   EXPECT_EQ(code_and_tag(rttest::verdict(codec::validate(order))), "5 54");
   Empty unbound;
   // A message made directly and not through the context has no known type here. validate()
   // reports that as reason 11, where encode() throws std::logic_error.
   EXPECT_EQ(codec::validate(unbound).code(), 11);
}

} // namespace
