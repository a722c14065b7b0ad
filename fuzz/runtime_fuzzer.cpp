// The runtime on arbitrary bytes: decode, validate and encode, as a program
// that reads a venue's messages does, against the classes zkc generated at
// build time from the fuzzed schema (prefix Fuzz, namespace ZELK::FUZZ).
//
// An input is one message, or several separated by form feeds, decoded in
// turn by one decoder, so that a message of a type decoded before goes into
// that type's object again. Every decoded message is validated and encoded.
// A message that validates must come back whole: its bytes encoded, decoded
// by a decoder of its own and validated again give no fault and encode to the
// same bytes; otherwise the target stops, as a crash would.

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

#include "Fuzz_types.hpp"
#include "Fuzz_router.hpp"
#include "Fuzz_classes.hpp"
// clang-format on

#include <zelk/decode.hpp>
#include <zelk/encode.hpp>
#include <zelk/validate.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void lost(const char *what, std::string_view bytes, const ZELK::codec::Fault &fault)
{
   std::fprintf(stderr, "runtime fuzzer: %s: %.*s\n   fault %d %u %s\n", what, static_cast<int>(bytes.size()),
                bytes.data(), fault.code(), fault.tag, fault.text.c_str());
   std::abort();
}

/// A valid message's bytes encoded, decoded and validated again: no fault, and the same bytes.
void check_round_trip(const ZELK::Message &msg)
{
   const std::string bytes = ZELK::codec::encode(msg);
   ZELK::codec::Decoder again(ZELK::FUZZ::ctx());
   ZELK::codec::Fault fault;
   const ZELK::Message *back = again.decode(bytes, fault);
   if (!back)
      lost("a valid message encodes to bytes that do not decode", bytes, fault);
   if ((fault = ZELK::codec::validate(*back)))
      lost("a valid message encodes to bytes that do not validate", bytes, fault);
   if (ZELK::codec::encode(*back) != bytes)
      lost("a valid message's bytes encode to other bytes once decoded", bytes, fault);
}

void read_message(ZELK::codec::Decoder &decoder, std::string_view bytes, std::string &out)
{
   ZELK::codec::Fault fault;
   const ZELK::Message *msg = decoder.decode(bytes, fault);
   if (!msg)
      return;
   if (!fault)
      fault = ZELK::codec::validate(*msg);
   if (fault)
      ZELK::codec::encode(*msg, out); // a message with a fault is still written whole
   else
      check_round_trip(*msg);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
   const std::string_view input(reinterpret_cast<const char *>(data), size);
   ZELK::codec::Decoder decoder(ZELK::FUZZ::ctx());
   std::string out;
   for (std::size_t at = 0; at <= input.size();)
   {
      const std::size_t end = std::min(input.find('\f', at), input.size());
      read_message(decoder, input.substr(at, end - at), out);
      at = end + 1;
   }
   return 0;
}
