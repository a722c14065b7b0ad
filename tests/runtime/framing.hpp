#pragma once
// A message's framing worked out, for tests that write or change messages.

#include <cstdio>
#include <string>

namespace rttest {

/// The whole message of `fields` (each ended by SOH, MsgType first):
/// "8=<begin>", BodyLength, the fields and the CheckSum.
inline std::string framed(const std::string &begin, const std::string &fields)
{
   std::string bytes = "8=" + begin + "\0019=" + std::to_string(fields.size()) + "\001" + fields;
   unsigned sum = 0;
   for (unsigned char c : bytes)
      sum += c;
   char check[8];
   std::snprintf(check, sizeof check, "10=%03u\001", sum % 256);
   return bytes + check;
}

} // namespace rttest
