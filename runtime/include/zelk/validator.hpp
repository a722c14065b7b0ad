// The validator program of one schema: zkc_generate(... VALIDATOR <name>)
// builds one whose main calls run_validator with the schema's context.
//
//    <name> [file...]      (no file, or -: the standard input)
//
// It reads one message a line (fields separated by SOH, or by '|' in a line
// without SOH; the message begins at the line's first "8=FIX", so that a log's
// prefix is skipped) and prints a line for each: "ok <MsgType>", or
// "reject <SessionRejectReason> <RefTagID or -> <text>". Blank lines are
// skipped. Status 0 when every message is ok, 1 when any is rejected, 2 when
// an input cannot be read (or the output written).
#ifndef ZKC_RUNTIME_VALIDATOR_HPP_
#define ZKC_RUNTIME_VALIDATOR_HPP_

#include "message.hpp"

namespace ZELK {
namespace codec {

int run_validator(const ZKMetaCntx &ctx, int argc, char *argv[]);

} // namespace codec
} // namespace ZELK

#endif
