// Typed access to fields and group entries in the generated field types, the
// message table's objects, and dispatch to the generated router.

#include "runtime/fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using namespace ZELK;
using namespace ZELK::RT;

TEST(Access, ValuesOfEachTypeAsTextAndBack)
{
   Types msg;
   EXPECT_TRUE(msg.set(IntValue(-5)));
   EXPECT_TRUE(msg.set(SeqValue(4000000000u)));
   EXPECT_TRUE(msg.set(Flag('Y')));
   EXPECT_TRUE(msg.set(Status("OPEN")));
   EXPECT_EQ(msg.get<IntValue>(), -5);
   EXPECT_EQ(msg.get<SeqValue>(), 4000000000u);
   EXPECT_EQ(msg.get<Flag>(), 'Y');
   EXPECT_EQ(msg.get<Status>(), std::string("OPEN"));
   EXPECT_EQ(*msg.get_text(5004), "4000000000");

   // a decimal in the fewest digits that read back to it, never with an exponent
   const std::pair<double, const char *> decimals[] = {{12.5, "12.5"},      {100, "100"},
                                                       {0.1, "0.1"},        {-0.25, "-0.25"},
                                                       {1e-7, "0.0000001"}, {1e20, "100000000000000000000"}};
   for (const auto &[value, text] : decimals)
   {
      ASSERT_TRUE(msg.set(FloatValue(value)));
      EXPECT_EQ(*msg.get_text(5008), text);
      EXPECT_EQ(msg.get<FloatValue>(), value) << text;
   }

   // a text that is not a value of the field's type gives nothing
   const std::pair<unsigned, const char *> unreadable[] = {{5001, "1.5"}, {5001, "99999999999"}, {5004, "-1"},
                                                           {5007, "YES"}, {5008, "1e5"},         {5008, "."}};
   for (const auto &[tag, text] : unreadable)
   {
      ASSERT_TRUE(msg.set_text(tag, text));
      EXPECT_FALSE(tag == 5001   ? msg.get<IntValue>().has_value()
                   : tag == 5004 ? msg.get<SeqValue>().has_value()
                   : tag == 5007 ? msg.get<Flag>().has_value()
                                 : msg.get<FloatValue>().has_value())
         << tag << "=" << text;
   }
   IntValue into(3);
   msg.set_text(5001, "x");
   EXPECT_FALSE(msg.get(into));
   EXPECT_EQ(into(), 3); // left alone
}

TEST(Access, PresenceSettingAndRemovingAndWhereFieldsGo)
{
   NewOrderSingle order;
   EXPECT_FALSE(order.has<Price>());
   EXPECT_FALSE(order.get<Price>().has_value());
   EXPECT_TRUE(order.set(Price(1.5)));
   EXPECT_TRUE(order.has<Price>());
   EXPECT_EQ(order.field_count(), 1u);
   EXPECT_TRUE(order.set(Price(2))); // set again: the new value, still one field
   EXPECT_EQ(order.get<Price>(), 2.0);
   EXPECT_EQ(order.field_count(), 1u);
   EXPECT_TRUE(order.remove(44));
   EXPECT_FALSE(order.remove(44));
   EXPECT_FALSE(order.has(44));

   // a message's accessors reach its header and trailer; other fields are refused
   EXPECT_TRUE(order.set(SenderCompID("ME")));
   EXPECT_EQ(order.header().get<SenderCompID>(), std::string("ME"));
   EXPECT_TRUE(order.header().has<SenderCompID>());
   EXPECT_EQ(order.field_count(), 0u); // the body holds none of them
   EXPECT_TRUE(order.set(SignatureLength(4)));
   EXPECT_TRUE(order.trailer().has(93));
   EXPECT_FALSE(order.set(MDReqID("not a field of the order")));
   EXPECT_FALSE(order.set(TestReqID("nor this")));
   // a group's count goes with its entries, not set by hand
   EXPECT_FALSE(order.set(NoPartyIDs(2)));
   EXPECT_FALSE(order.set_text(453, "2"));
}

TEST(Access, GroupEntriesNestedAndReused)
{
   NewOrderSingle order;
   GroupBase &parties = order.group<NewOrderSingle::NoPartyIDs>();
   EXPECT_TRUE(parties.empty());
   MessageBase &first = parties.add();
   first.set(PartyID("P1"));
   first.group<NewOrderSingle::NoPartyIDs::NoPartySubIDs>().add().set(PartySubID("S1"));
   parties.add().set(PartyID("P2"));
   ASSERT_EQ(parties.size(), 2u);
   EXPECT_EQ(parties[1].get<PartyID>(), std::string("P2"));
   EXPECT_EQ(parties[0].find_group(802)->size(), 1u);
   EXPECT_EQ(order.find_group(453), &parties);
   EXPECT_EQ(order.find_group(44), nullptr); // not a group
   EXPECT_THROW(parties[2], std::out_of_range);
   // a group class of another record is refused
   EXPECT_THROW(order.group<NewOrderSingle::NoPartyIDs::NoPartySubIDs>(), std::invalid_argument);

   // cleared, the entries' objects stay and come back empty
   const MessageBase *object = &parties[0];
   order.clear();
   EXPECT_TRUE(parties.empty());
   EXPECT_EQ(&parties.add(), object);
   EXPECT_FALSE(parties[0].has<PartyID>());
   EXPECT_TRUE(parties[0].find_group(802)->empty());

   // an object built without its groups makes them when asked
   NewOrderSingle bare(false);
   EXPECT_TRUE(bare.get_groups().empty());
   ASSERT_NE(bare.find_group(453), nullptr);
   EXPECT_EQ(bare.find_group(453)->_group_fnum, 453);
   EXPECT_NE(bare.group<NewOrderSingle::NoPartyIDs>().add().find_group(802), nullptr);
}

TEST(Access, MessageTableObjectsAndWhatTheyKnow)
{
   const ZKMetaCntx &schema = ctx();
   std::unique_ptr<Message> order = schema.make("D");
   ASSERT_NE(order, nullptr);
   EXPECT_NE(dynamic_cast<NewOrderSingle *>(order.get()), nullptr);
   EXPECT_EQ(order->msgtype(), "D");
   EXPECT_EQ(order->context(), &schema);
   EXPECT_EQ(schema.make("ZZ"), nullptr);
   EXPECT_EQ(schema.make("header"), nullptr); // a record, no message
   EXPECT_EQ(schema.message_index("U1"), schema.message_index(std::string("U1")));
   EXPECT_EQ(std::string(schema.field_name(54)), "Side");
   EXPECT_EQ(schema.field(5023), nullptr); // used by no message, so not written

   // a message without fields knows its schema and type once the table made it
   Empty unbound;
   EXPECT_EQ(unbound.context(), nullptr);
   EXPECT_THROW(unbound.header(), std::logic_error);
   std::unique_ptr<Message> empty = schema.make("e");
   ASSERT_NE(empty, nullptr);
   EXPECT_EQ(empty->msgtype(), "e");
   EXPECT_TRUE(empty->set(SenderCompID("ME")));
   EXPECT_FALSE(empty->set(Price(1)));
}

TEST(Access, TheGeneratedHeaderClassKeepsItsFieldsWithTheRecord)
{
   header record;
   ASSERT_NE(record.get_begin_string(), nullptr);
   EXPECT_EQ((*record.get_begin_string())(), "FIX.4.4");
   EXPECT_EQ(record.get_text(8), std::optional<std::string_view>("FIX.4.4"));
   EXPECT_TRUE(record.set(BeginString("FIX.4.2")));
   EXPECT_EQ((*record.get_begin_string())(), "FIX.4.2");
   EXPECT_TRUE(record.set_text(35, "D"));
   EXPECT_EQ((*record.get_msg_type())(), "D");
   EXPECT_FALSE(record.add_field(55, 0, new Symbol("not a header field"), false));
   EXPECT_FALSE(record.add_field(8, 0, new BeginString("twice"), true));
}

struct Orders : Fixture_Router
{
   mutable std::string seen;
   bool operator()(const NewOrderSingle *msg) const override
   {
      seen = std::string(*msg->get_text(11));
      return true;
   }
};

TEST(Access, DecodedMessagesGoToTheRouterOperatorOfTheirClass)
{
   codec::Decoder decoder(ctx());
   codec::Fault fault;
   Orders router;
   Message *order = decoder.decode(rttest::message(rttest::header("D") + rttest::order_body()), fault);
   ASSERT_NE(order, nullptr);
   EXPECT_TRUE(order->process(router));
   EXPECT_EQ(router.seen, "order-1");
   Message *heartbeat = decoder.decode(rttest::message(rttest::header("0")), fault);
   ASSERT_NE(heartbeat, nullptr);
   EXPECT_TRUE(heartbeat->process(router)); // an admin message: the generated router's true
   EXPECT_TRUE(heartbeat->is_admin());
   Message *types = decoder.decode(rttest::message(rttest::header("U1")), fault);
   ASSERT_NE(types, nullptr);
   EXPECT_FALSE(types->process(router));
}

TEST(Access, UtcTimestampsAsFixWritesThem)
{
   using namespace std::chrono;
   const system_clock::time_point when = system_clock::time_point(seconds(1704189600)) + microseconds(123456);
   EXPECT_EQ(codec::utc_timestamp(when), "20240102-10:00:00.123");
   EXPECT_EQ(codec::utc_timestamp(when, 0), "20240102-10:00:00");
   EXPECT_EQ(codec::utc_timestamp(when, 6), "20240102-10:00:00.123456");
   EXPECT_EQ(codec::utc_timestamp(system_clock::time_point(milliseconds(-1)), 3), "19691231-23:59:59.999");
}

} // namespace
