// The session program of the consumer project: the sources zkc_generate() made
// of the example schema, their client session routing every message of the
// schema. It prints the number of messages, and fails when the router takes an
// application message or refuses an admin one. It builds only when the custom
// field given to zkc_generate() reached zkc intact. With --order it writes a
// NewOrderSingle's bytes, a line for the schema's validator.

// The engine's headers in the order the generated sources include them, then
// the generated headers in theirs: each needs the ones before it.
// clang-format off
#include <zelk/zkexception.hpp>
#include <zelk/hypersleep.hpp>
#include <zelk/mpmc.hpp>
#include <zelk/thread.hpp>
#include <zelk/zktypes.hpp>
#include <zelk/zkutils.hpp>
#include <zelk/tickval.hpp>
#include <zelk/logger.hpp>
#include <zelk/traits.hpp>
#include <zelk/field.hpp>
#include <zelk/message.hpp>
#include <zelk/session.hpp>

#include "Dorir_types.hpp"
#include "Dorir_router.hpp"
#include "Dorir_classes.hpp"
#include "Dorir_session.hpp"
// clang-format on

#include <zelk/encode.hpp>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

static_assert(sizeof(ZELK::FIX4400::SampleUserField) != 0, "the custom field of XFIELDS");

bool Dorir_session_client::handle_application(const unsigned seqnum, const ZELK::Message *&msg)
{
   return enforce(seqnum, msg) || msg->process(_router);
}

int main(int argc, char *argv[])
{
   if (argc > 1 && std::strcmp(argv[1], "--order") == 0)
   {
      using namespace ZELK::FIX4400;
      NewOrderSingle order;
      order.set(SenderCompID("ME"));
      order.set(TargetCompID("YOU"));
      order.set(MsgSeqNum(1));
      order.set(SendingTime("20240102-10:00:00.000"));
      order.set(ClOrdID("1"));
      order.set(Symbol("ABC"));
      order.set(Side(Side_BUY));
      order.set(TransactTime("20240102-10:00:00.000"));
      order.set(OrderQty(100));
      order.set(OrdType(OrdType_MARKET));
      std::cout << ZELK::codec::encode(order) << '\n';
      return 0;
   }
   const ZELK::ZKMetaCntx &ctx = ZELK::FIX4400_ctx();
   Dorir_session_client session(ctx, ZELK::SessionID());
   int failures = 0;
   unsigned messages = 0;
   for (std::size_t i = 0; i < ctx._bme._length; ++i)
   {
      const ZELK::MsgTable::Pair &pair = ctx._bme._pairs[i];
      if (pair.second._is_record || !pair.second._create)
         continue;
      std::unique_ptr<ZELK::MessageBase> made(pair.second._create());
      const ZELK::Message *msg = dynamic_cast<const ZELK::Message *>(made.get());
      if (!msg)
      {
         std::fprintf(stderr, "session: message '%s' is no Message\n", pair.first);
         ++failures;
         continue;
      }
      ++messages;
      if (session.handle_application(1, msg) != msg->is_admin())
      {
         std::fprintf(stderr, "session: message '%s' routed wrongly\n", pair.first);
         ++failures;
      }
   }
   std::printf("session: %u messages\n", messages);
   return failures == 0 && messages > 0 ? 0 : 1;
}
