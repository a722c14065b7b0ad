// zkc's side: the runtime's Decoder, validate() and encode() on the classes
// zkc generated from the benchmark's schema (prefix Bench, its namespace
// ZELK::BENCH), as a user of the runtime calls them.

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

#include "Bench_types.hpp"
#include "Bench_router.hpp"
#include "Bench_classes.hpp"
// clang-format on

#include <zelk/decode.hpp>
#include <zelk/encode.hpp>
#include <zelk/validate.hpp>

#include "side.hpp"

namespace bench {

namespace {

// Checks and decodes through one Decoder, and encodes from message objects that it owns itself.
// prepare_encode() must run before encode_pass(), which without objects writes nothing and returns
// 0.
class ZkcSide : public Side
{
public:
   std::string check(const Messages &messages) override
   {
      std::string again;
      for (std::size_t i = 0; i < messages.size(); ++i)
      {
         ZELK::codec::Fault fault;
         const ZELK::Message *msg = _decoder.decode(messages[i], fault);
         // A message is validated once it has decoded without a fault, so the fault reported below
         // comes from the first step that failed.
         if (msg && !fault)
            fault = ZELK::codec::validate(*msg);
         if (fault)
            return "message " + std::to_string(i + 1) + ": reject " + std::to_string(fault.code()) + " " +
                   std::to_string(fault.tag) + " " + fault.text;
         ZELK::codec::encode(*msg, again);
         // The buffer still held the previous message's bytes before encode(), so this comparison
         // also relies on encode() replacing the content and not adding to it.
         if (again != messages[i])
            return "message " + std::to_string(i + 1) + " encodes to other bytes";
      }
      return std::string();
   }

   std::size_t decode_pass(const Messages &messages) override
   {
      std::size_t valid = 0;
      ZELK::codec::Fault fault;
      for (const std::string &bytes : messages)
      {
         const ZELK::Message *msg = _decoder.decode(bytes, fault);
         // The chain stops at the first failure, so validate() never gets a null or faulty
         // message. Its result is stored in fault and tested at once; the sum grows by 1 for a
         // valid message and by 0 otherwise.
         valid += msg && !fault && !(fault = ZELK::codec::validate(*msg));
      }
      return valid;
   }

   void prepare_encode(const Messages &messages) override
   {
      _objects.clear();
      for (const std::string &bytes : messages)
      {
         std::unique_ptr<ZELK::Message> msg = _decoder.context().make(msgtype_of(bytes));
         // A true result from decode() means a fault. A message that fails, or whose type yields
         // no object, is left out, and _objects is then shorter than messages.
         if (msg && !ZELK::codec::decode(bytes, *msg))
            _objects.push_back(std::move(msg));
      }
   }

   std::size_t encode_pass() override
   {
      std::size_t bytes = 0;
      for (const std::unique_ptr<ZELK::Message> &msg : _objects)
      {
         ZELK::codec::encode(*msg, _out);
         // The buffer holds one message at a time, so its size is added after each encode().
         bytes += _out.size();
      }
      return bytes;
   }

private:
   ZELK::codec::Decoder _decoder{ZELK::BENCH::ctx()};
   std::vector<std::unique_ptr<ZELK::Message>> _objects;
   std::string _out;
};

} // namespace

std::unique_ptr<Side> make_zkc_side() { return std::make_unique<ZkcSide>(); }

} // namespace bench
