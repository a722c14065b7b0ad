// A program on the per-message layout: it includes the header of the one message
// it uses, after the engine's, and counts the schema's messages through the
// context that header declares.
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

#include "Pm_msg_NewOrderSingle.hpp"
// clang-format on

#include <cstdio>
#include <memory>

int main()
{
   const ZELK::FIX4400::NewOrderSingle order;
   const ZELK::ZKMetaCntx &ctx = ZELK::FIX4400::ctx();
   unsigned messages = 0;
   for (std::size_t i = 0; i < ctx._bme._length; ++i)
   {
      const ZELK::MsgTable::Pair &pair = ctx._bme._pairs[i];
      std::unique_ptr<ZELK::MessageBase> made(pair.second._is_record ? nullptr : pair.second._create());
      messages += made != nullptr;
   }
   std::printf("Pm: %u messages\n", messages);
   return messages > 0 && !order.is_admin() ? 0 : 1;
}
