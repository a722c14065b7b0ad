// Encoding: a message object to the bytes of one tag=value message.
//
// BeginString (the header's, else the schema's), BodyLength and MsgType
// first, then the header's other fields, the body and the trailer, each in
// the order of its traits (a group's count field where the group is, each
// entry's fields in the group's order), CheckSum last; BodyLength and CheckSum
// are computed, and a group's count is the number of its entries. Texts are
// written as the message holds them, so a decoded message encodes to its
// bytes again when they were in the schema's order.
#ifndef ZKC_RUNTIME_ENCODE_HPP_
#define ZKC_RUNTIME_ENCODE_HPP_

#include <string>

#include "message.hpp"

namespace ZELK {
namespace codec {

/// The message's bytes, into `out` (whose buffer is reused).
void encode(const Message &msg, std::string &out);
std::string encode(const Message &msg);

} // namespace codec
} // namespace ZELK

#endif
