// The engine's headers first, in the order the generated sources include
// them, then the generated headers: every one of them, the session header
// too, so that -Werror sees all of their text.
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

#include "fixlib.hpp"

#include <memory>

bool Dorir_session_client::handle_application(const unsigned seqnum, const ZELK::Message *&msg)
{
   return enforce(seqnum, msg) || msg->process(_router);
}

unsigned fixlib_messages()
{
   const ZELK::ZKMetaCntx &ctx = ZELK::FIX4400::ctx();
   unsigned messages = 0;
   for (std::size_t i = 0; i < ctx._bme._length; ++i)
   {
      const ZELK::MsgTable::Pair &pair = ctx._bme._pairs[i];
      if (pair.second._is_record || !pair.second._create)
         continue;
      std::unique_ptr<ZELK::MessageBase> made(pair.second._create());
      if (made)
         ++messages;
   }
   return messages;
}
