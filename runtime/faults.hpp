// Every fault is built here: its reason, its tag, and its text, which names
// the fields and messages as the schema does.
#ifndef ZKC_RUNTIME_FAULTS_HPP_
#define ZKC_RUNTIME_FAULTS_HPP_

#include <zelk/fault.hpp>
#include <zelk/message.hpp>

#include <string>
#include <string_view>

namespace ZELK {
namespace codec {

/// "<reason's name>: <detail>".
Fault make_fault(RejectReason reason, unsigned tag, const std::string &detail);

/// "ClOrdID (11)", or "11" for a number the schema does not define.
std::string field_label(const ZKMetaCntx &ctx, unsigned tag);
/// "NewOrderSingle (D)", or "D" for a type the schema does not define.
std::string message_label(const ZKMetaCntx &ctx, std::string_view msgtype);
/// A text as a fault quotes it: between single quotes, at most 40 bytes of it, control bytes as \xNN.
std::string quoted(std::string_view text);

} // namespace codec
} // namespace ZELK

#endif
