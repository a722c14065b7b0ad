// Encoding: the fields in the traits' order with BodyLength and CheckSum
// computed, group counts from the entries, and a decoded message's bytes again.

#include "runtime/fixture.hpp"

#include <gtest/gtest.h>

namespace {

using namespace ZELK;
using namespace ZELK::RT;
using rttest::header;
using rttest::message;
using rttest::shown;

void fill_header(Message &msg)
{
   msg.set(SenderCompID("ME"));
   msg.set(TargetCompID("YOU"));
   msg.set(MsgSeqNum(7));
   msg.set(SendingTime("20240102-10:00:00.123"));
}

TEST(Encode, ABuiltOrderInTheSchemasOrder)
{
   NewOrderSingle order;
   // set in another order than the schema's
   order.set(Price(12.5));
   order.set(OrdType(OrdType_LIMIT));
   order.set(OrderQty(100));
   order.set(TransactTime("20240102-10:00:00.000"));
   order.set(Side(Side_BUY));
   order.set(Symbol("ABC"));
   GroupBase &parties = order.group<NewOrderSingle::NoPartyIDs>();
   MessageBase &first = parties.add();
   first.set(PartyRole(PartyRole_CLIENT_ID));
   first.set(PartyIDSource(PartyIDSource_PROPRIETARY));
   first.set(PartyID("P1"));
   first.group<NewOrderSingle::NoPartyIDs::NoPartySubIDs>().add().set(PartySubID("S1"));
   parties.add().set(PartyID("P2"));
   order.set(ClOrdID("order-1"));
   fill_header(order);

   const std::string bytes = codec::encode(order);
   EXPECT_EQ(shown(bytes), shown(message(header("D") + rttest::order_body())));
   EXPECT_FALSE(codec::validate(order));
   // into a buffer of one's own, reused
   std::string out("something before");
   codec::encode(order, out);
   EXPECT_EQ(out, bytes);
}

TEST(Encode, DecodedMessagesGiveTheirBytesAgain)
{
   const std::string cases[] = {
      message(header("D") + rttest::order_body()),
      // data fields holding delimiters, header and trailer fields of every kind
      message("35=D|49=ME|56=YOU|90=3|91=a|b|34=7|43=Y|52=20240102-10:00:00.123|627=2|628=H1|629=20240102-09:59:59|"
              "628=H2|" +
              rttest::order_body() + "58=text|354=1|355=||93=2|89=xy|"),
      message(header("W") + "262=R1|268=2|269=0|270=10.5|271=100|453=1|448=P1|802=2|523=S1|523=S2|269=1|270=10.75|"),
      message(header("U1") + "5001=-5|5002=50|5007=Y|5008=0.5|5012=OPEN|5013=XLON XNYS|5016=202402w5|"
                             "5020=10:00:00+05:30|5022=1.25|"),
      message(header("e")),
      message(header("D") + "11=X|453=0|55=A|54=1|60=20240102-10:00:00|38=1|40=1|"), // an empty group as it came
   };
   codec::Decoder decoder(ctx());
   for (const std::string &bytes : cases)
   {
      codec::Fault fault;
      const Message *msg = decoder.decode(bytes, fault);
      ASSERT_NE(msg, nullptr) << shown(bytes) << ": " << fault.text;
      EXPECT_FALSE(fault) << fault.text;
      EXPECT_EQ(shown(codec::encode(*msg)), shown(bytes));
   }
}

TEST(Encode, OneBufferTakesMessagesOfEverySizeInTurn)
{
   const auto order_with_text = [](std::size_t length) {
      return message(header("D") + rttest::order_body() + "58=" + std::string(length, 'x') + "|");
   };
   const auto book_of = [](int entries) {
      std::string body = header("W") + "262=R1|268=" + std::to_string(entries) + "|";
      for (int i = 0; i < entries; ++i)
         body += "269=" + std::to_string(i % 2) + "|270=10." + std::to_string(i) + "|";
      return message(body);
   };
   // BodyLength of two to five digits, texts longer than the buffer grows by at once, groups of
   // one to five entries, each after a longer and a shorter message
   const std::string cases[] = {
      order_with_text(20000),
      message(header("e")),
      order_with_text(900),
      message(header("D") + rttest::order_body()),
      book_of(1),
      order_with_text(20000),
      book_of(4),
      book_of(5),
      message(header("e")),
      book_of(3),
   };
   codec::Decoder decoder(ctx());
   std::string out;
   for (const std::string &bytes : cases)
   {
      codec::Fault fault;
      const Message *msg = decoder.decode(bytes, fault);
      ASSERT_NE(msg, nullptr) << shown(bytes.substr(0, 80)) << ": " << fault.text;
      EXPECT_FALSE(fault) << fault.text;
      codec::encode(*msg, out);
      EXPECT_EQ(shown(out), shown(bytes));
   }
}

TEST(Encode, FieldsReadOutOfTheSchemasOrderAreWrittenInIt)
{
   codec::Decoder decoder(ctx());
   codec::Fault fault;
   const Message *msg =
      decoder.decode(message("35=D|52=20240102-10:00:00.123|34=7|56=YOU|49=ME|40=2|38=100|11=order-1|55=ABC|54=1|"
                             "60=20240102-10:00:00.000|"),
                     fault);
   ASSERT_NE(msg, nullptr);
   EXPECT_EQ(shown(codec::encode(*msg)),
             shown(message(header("D") + "11=order-1|55=ABC|54=1|60=20240102-10:00:00.000|38=100|40=2|")));
}

TEST(Encode, CountsAndBeginStringFromWhatTheMessageHolds)
{
   std::unique_ptr<Message> data = ctx().make("W");
   fill_header(*data);
   GroupBase &entries = data->group<MarketData::NoMDEntries>();
   for (char type : {'0', '1', '0'})
      entries.add().set(MDEntryType(type));
   data->header().set(BeginString("FIX.4.2")); // the header's, where it has one
   EXPECT_EQ(shown(codec::encode(*data)), shown(message(header("W") + "268=3|269=0|269=1|269=0|", "FIX.4.2")));
   entries.clear();
   data->header().remove(8);
   EXPECT_EQ(shown(codec::encode(*data)), shown(message(header("W"))));

   // entries added to a group held across a clear, and to a decoded message's group that had none
   data->clear();
   fill_header(*data);
   entries.add().set(MDEntryType('1'));
   EXPECT_EQ(shown(codec::encode(*data)), shown(message(header("W") + "268=1|269=1|")));
   codec::Decoder decoder(ctx());
   codec::Fault fault;
   Message *read = decoder.decode(message(header("D") + "11=X|55=A|54=1|60=20240102-10:00:00|38=1|40=1|"), fault);
   ASSERT_NE(read, nullptr);
   GroupBase &parties = *read->find_group(453);
   read = decoder.decode(message(header("D") + "11=Y|55=A|54=1|60=20240102-10:00:00|38=1|40=1|"), fault);
   parties.add().set(PartyID("P"));
   EXPECT_EQ(shown(codec::encode(*read)),
             shown(message(header("D") + "11=Y|453=1|448=P|55=A|54=1|60=20240102-10:00:00|38=1|40=1|")));
   EXPECT_FALSE(codec::validate(*read));

   // a message without fields, as the table makes it
   std::unique_ptr<Message> empty = ctx().make("e");
   fill_header(*empty);
   EXPECT_EQ(shown(codec::encode(*empty)), shown(message(header("e"))));
   Empty unbound;
   EXPECT_THROW(codec::encode(unbound), std::logic_error);
}

} // namespace
