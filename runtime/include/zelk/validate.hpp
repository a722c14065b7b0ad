// Validation of a message against the schema's metadata: the first fault, as
// a session-level Reject would give it (SessionRejectReason and RefTagID).
//
// The order: the fields in the order the message holds them (header, body with
// each group's entries where its count field is, trailer), each checked for a
// value (4), its type's format (6: whole numbers, decimals, characters,
// Booleans, UTC timestamps, times and dates, month-years, time zones, multiple
// values) and the field's permitted values (5); then the fault the decode met
// (the framing, 11, 0, 3, 2, 13, 14, 15, 16: see decode.hpp), which lies after
// every field the message holds; then the required fields (1) in the order
// the schema gives them: the header's, the body's with each group entry's
// where the group is, the trailer's. The traits say which fields are required:
// zkc makes the fields of a component that a message uses as optional
// optional there.
#ifndef ZKC_RUNTIME_VALIDATE_HPP_
#define ZKC_RUNTIME_VALIDATE_HPP_

#include "fault.hpp"
#include "message.hpp"

namespace ZELK {
namespace codec {

/// The first fault of a decoded or built message; none when it is valid.
Fault validate(const Message &msg);

} // namespace codec
} // namespace ZELK

#endif
