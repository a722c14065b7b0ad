// Uses fixlib, and the generated headers it installed: a message class made
// here, the others counted by the library.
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

#include "Dorir_types.hpp"
#include "Dorir_router.hpp"
#include "Dorir_classes.hpp"
// clang-format on

#include "fixlib.hpp"

#include <cstdio>

int main()
{
   const ZELK::FIX4400::Heartbeat heartbeat;
   const unsigned messages = fixlib_messages();
   std::printf("user: %u messages, Heartbeat %s\n", messages, heartbeat.is_admin() ? "admin" : "application");
   return messages > 0 && heartbeat.is_admin() ? 0 : 1;
}
