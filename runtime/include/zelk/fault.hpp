// What a decode or a validation found wrong with a message, as FIX tells it in
// a session-level Reject: the SessionRejectReason (373), the RefTagID (371) and
// a text for people.
#ifndef ZKC_RUNTIME_FAULT_HPP_
#define ZKC_RUNTIME_FAULT_HPP_

#include <string>

namespace ZELK {
namespace codec {

/// The SessionRejectReason codes that decoding and validation give. FIX 4.2
/// defines 0 to 11 only; the others are given for FIX 4.2 schemas too.
enum class RejectReason : int
{
   none = -1,
   invalid_tag_number = 0,
   required_tag_missing = 1,
   tag_not_defined_for_message_type = 2,
   undefined_tag = 3,
   tag_specified_without_a_value = 4,
   value_is_incorrect = 5,
   incorrect_data_format = 6,
   invalid_msgtype = 11,
   tag_appears_more_than_once = 13,
   tag_specified_out_of_required_order = 14,
   repeating_group_fields_out_of_order = 15,
   incorrect_numingroup_count = 16
};

/// FIX's name of the reason: "Required tag missing" for 1.
const char *reason_name(RejectReason reason);

struct Fault
{
   RejectReason reason = RejectReason::none;
   unsigned tag = 0; // RefTagID; 0 when the fault names no tag
   std::string text; // "Required tag missing: ClOrdID (11) in NewOrderSingle (D)"

   /// True when there is a fault.
   explicit operator bool() const { return reason != RejectReason::none; }
   /// The SessionRejectReason as a number, -1 when there is no fault.
   int code() const { return static_cast<int>(reason); }
};

} // namespace codec
} // namespace ZELK

#endif
