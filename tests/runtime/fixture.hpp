#pragma once
// The runtime tests' schema (fixture.xml, namespace RT, prefix Fixture), as
// zkc_generate() compiles it, and messages written as a person writes them:
// fields separated by '|', framed by the helpers.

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

#include "Fixture_types.hpp"
#include "Fixture_router.hpp"
#include "Fixture_classes.hpp"
// clang-format on

#include <zelk/decode.hpp>
#include <zelk/encode.hpp>
#include <zelk/validate.hpp>

#include "runtime/framing.hpp"

#include <string>

namespace rttest {

/// '|' as SOH.
inline std::string soh(std::string text)
{
   for (char &c : text)
      if (c == '|')
         c = '\001';
   return text;
}

/// SOH as '|'.
inline std::string shown(std::string bytes)
{
   for (char &c : bytes)
      if (c == '\001')
         c = '|';
   return bytes;
}

/// A whole message of the fields `body` ("35=D|...|"): "8=<begin>|9=<its length>|", them, and the CheckSum.
inline std::string message(const std::string &body, const std::string &begin = "FIX.4.4")
{
   return framed(begin, soh(body));
}

/// The header fields every message of the tests has.
inline std::string header(const std::string &msgtype)
{
   return "35=" + msgtype + "|49=ME|56=YOU|34=7|52=20240102-10:00:00.123|";
}

/// A valid NewOrderSingle's fields after the header, with two parties, the first with a sub-party.
inline const std::string &order_body()
{
   static const std::string body = "11=order-1|453=2|448=P1|447=D|452=3|802=1|523=S1|448=P2|55=ABC|54=1|"
                                   "60=20240102-10:00:00.000|38=100|40=2|44=12.5|";
   return body;
}

/// The code, tag and text of a fault, as the validator prints them.
inline std::string verdict(const ZELK::codec::Fault &fault)
{
   if (!fault)
      return "ok";
   return std::to_string(fault.code()) + " " + std::to_string(fault.tag) + " " + fault.text;
}

/// Decode and validate, as the validator does.
inline ZELK::codec::Fault check(ZELK::codec::Decoder &decoder, const std::string &bytes)
{
   ZELK::codec::Fault fault;
   if (const ZELK::Message *msg = decoder.decode(bytes, fault))
      fault = ZELK::codec::validate(*msg);
   return fault;
}

} // namespace rttest
