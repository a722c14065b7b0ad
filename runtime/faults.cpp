// Every fault's reason name and text.

#include "faults.hpp"

#include <cstdio>

namespace ZELK {
namespace codec {

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// out one added without a name here. The results are string literals, valid for the whole run and
// not to be freed.
const char *reason_name(RejectReason reason)
{
   switch (reason)
   {
   case RejectReason::none: return "No fault";
   case RejectReason::invalid_tag_number: return "Invalid tag number";
   case RejectReason::required_tag_missing: return "Required tag missing";
   case RejectReason::tag_not_defined_for_message_type: return "Tag not defined for this message type";
   case RejectReason::undefined_tag: return "Undefined tag";
   case RejectReason::tag_specified_without_a_value: return "Tag specified without a value";
   case RejectReason::value_is_incorrect: return "Value is incorrect (out of range) for this tag";
   case RejectReason::incorrect_data_format: return "Incorrect data format for value";
   case RejectReason::invalid_msgtype: return "Invalid MsgType";
   case RejectReason::tag_appears_more_than_once: return "Tag appears more than once";
   case RejectReason::tag_specified_out_of_required_order: return "Tag specified out of required order";
   case RejectReason::repeating_group_fields_out_of_order: return "Repeating group fields out of order";
   case RejectReason::incorrect_numingroup_count: return "Incorrect NumInGroup count for repeating group";
   }
   // Reached only by a number cast to the enum that has no enumerator, such as 7.
   return "Other";
}

Fault make_fault(RejectReason reason, unsigned tag, const std::string &detail)
{
   Fault fault;
   fault.reason = reason;
   fault.tag = tag;
   // The separator is added even when the detail is empty, and the tag is not, so a caller wanting
   // the tag in the text puts it in the detail.
   fault.text = std::string(reason_name(reason)) + ": " + detail;
   return fault;
}

std::string field_label(const ZKMetaCntx &ctx, unsigned tag)
{
   const char *name = ctx.field_name(tag);
   // The null test comes first because a std::string cannot be built from a null pointer.
   return name ? std::string(name) + " (" + std::to_string(tag) + ")" : std::to_string(tag);
}

std::string message_label(const ZKMetaCntx &ctx, std::string_view msgtype)
{
   const std::size_t index = ctx.message_index(msgtype);
   // npos must be ruled out before it is used as an index into the table below.
   if (index == ZKMetaCntx::npos)
      return std::string(msgtype);
   return std::string(ctx._bme._pairs[index].second._name) + " (" + std::string(msgtype) + ")";
}

std::string quoted(std::string_view text)
{
   // Counts bytes of the input, not of the result: 40 control bytes become 160 characters between
   // the quotes.
   constexpr std::size_t shown = 40;
   std::string out("'");
   for (std::size_t i = 0; i < text.size() && i < shown; ++i)
   {
      // Where char is signed, a byte such as 0xC3 would be negative and pass the test for control
      // bytes below; as unsigned it is copied unchanged.
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (c < 0x20 || c == 0x7F)
      {
         // Backslash, x, two hex digits and the closing null: byte 0x01 becomes \x01.
         char escaped[5];
         static_cast<void>(std::snprintf(escaped, sizeof escaped, "\\x%02X", c)); // 4 characters always fit
         out += escaped;
      }
      else
         out += static_cast<char>(c);
   }
   // The dots stand outside the quote, so they are not taken for part of the text: 40 bytes end
   // with a plain quote, 41 lose the last byte and get the dots.
   out += text.size() > shown ? "'..." : "'";
   return out;
}

} // namespace codec
} // namespace ZELK
