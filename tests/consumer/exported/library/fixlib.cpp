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

bool Dorir_session_client::handle_application(const unsigned seqnum, const ZELK::Message *&msg)
{
   return enforce(seqnum, msg) || msg->process(_router);
}

unsigned fixlib_messages() { return static_cast<unsigned>(ZELK::FIX4400::ctx()._bme._length); }
