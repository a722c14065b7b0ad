#pragma once
// One side of the runtime benchmark: a FIX engine that decodes and validates
// messages and encodes message objects, measured a pass over the messages at a
// time. The sides are compiled apart (the yardstick's headers need C++14), so
// this header holds only what both standards read alike.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace bench {

using Messages = std::vector<std::string>;

class Side
{
public:
   virtual ~Side() = default;

   /// What the side finds wrong with the first message of `messages` that it
   /// does not take as valid ("message 3: ..."); empty when it takes them all.
   virtual std::string check(const Messages &messages) = 0;
   /// Decodes and validates each message, each into the one object kept for
   /// it; the number found valid.
   virtual std::size_t decode_pass(const Messages &messages) = 0;
   /// Keeps a decoded object of each message for encode_pass().
   virtual void prepare_encode(const Messages &messages) = 0;
   /// Encodes each object prepare_encode() kept into the one buffer kept for
   /// it; the number of bytes written.
   virtual std::size_t encode_pass() = 0;
};

/// The MsgType of a message's bytes, empty when it has none where it should be.
inline std::string msgtype_of(const std::string &bytes)
{
   const std::size_t at = bytes.find("\00135=");
   const std::size_t end = at == std::string::npos ? at : bytes.find('\001', at + 4);
   return end == std::string::npos ? std::string() : bytes.substr(at + 4, end - at - 4);
}

/// zkc's runtime on the generated code of the benchmark's schema.
std::unique_ptr<Side> make_zkc_side();

/// The yardstick engine, with its dictionary read from `dictionary`.
std::unique_ptr<Side> make_yardstick_side(const std::string &dictionary);

} // namespace bench
