// Decoding: the bytes of one tag=value message into the generated class of its
// MsgType, with its repeating groups (nested too) as the generated group
// classes' entries.
//
//    ZELK::codec::Decoder decoder(ZELK::FIX4400::ctx());
//    ZELK::codec::Fault fault;
//    if (ZELK::Message *msg = decoder.decode(bytes, fault)) // the object of the bytes' MsgType
//       if (!(fault = ZELK::codec::validate(*msg)))        // the first fault, the decode's among them
//          msg->process(router);                           // to the generated router
//
// The framing is checked first, in this order, and nothing else is read when
// it fails: BeginString (8) the first field and the schema's, BodyLength (9)
// the second and a number, MsgType (35) the third with a value, the message's
// last field CheckSum (10) of three digits, BodyLength the count of the bytes
// from MsgType to CheckSum, CheckSum the sum of the bytes before it modulo
// 256. Then the MsgType must be one of the schema's, and each field in turn
// must fit the schema: its tag a number, defined, and one of the message's
// (or of its header, trailer or open group); no field twice in one record; the
// header's fields first and the trailer's last; each group entry beginning
// with the group's first field and holding the group's fields in their order;
// as many entries as the group's count says. Decoding stops at the first
// fault, and the message keeps it: validate() reports it, after any wrong
// value met before it.
//
// A data field (type data or XMLData) that follows a Length field is read as
// that many bytes, delimiters included.
#ifndef ZKC_RUNTIME_DECODE_HPP_
#define ZKC_RUNTIME_DECODE_HPP_

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "fault.hpp"
#include "message.hpp"

namespace ZELK {
namespace codec {

/// Reads the bytes of one message into `msg`, which must be of the bytes'
/// MsgType (a fault says so otherwise); what `msg` held before is cleared. The
/// first fault decoding met, which `msg` keeps for validate().
Fault decode(std::string_view bytes, Message &msg);

/// Reads messages of any type of one schema, each into an object of its class
/// kept for the next message of its type.
class Decoder
{
public:
   explicit Decoder(const ZKMetaCntx &ctx);
   ~Decoder();
   Decoder(const Decoder &) = delete;
   Decoder &operator=(const Decoder &) = delete;

   /// The object of the bytes' MsgType holding them, `fault` the first fault met
   /// (as decode() gives it); null, with the fault, when the framing is wrong
   /// or the schema has no message of that type (or no factory for it). The
   /// object stays the decoder's, and is reused by its type's next message.
   Message *decode(std::string_view bytes, Fault &fault);

   const ZKMetaCntx &context() const { return _ctx; }

private:
   const ZKMetaCntx &_ctx;
   std::vector<std::unique_ptr<Message>> _messages; // by index in the message table
};

} // namespace codec
} // namespace ZELK

#endif
