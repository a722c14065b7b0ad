// What every tag=value message has: the field delimiter, the framing tags and
// the checksum.
#ifndef ZKC_RUNTIME_WIRE_HPP_
#define ZKC_RUNTIME_WIRE_HPP_

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ZELK {
namespace codec {

constexpr char soh = '\x01';
constexpr unsigned tag_begin_string = 8, tag_body_length = 9, tag_check_sum = 10, tag_msgtype = 35;

/// The sum of the bytes modulo 256, as CheckSum gives it.
inline unsigned checksum(const char *bytes, std::size_t size)
{
   std::uint64_t total = 0;
   std::size_t i = 0;
   for (; i + 8 <= size; i += 8)
   {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      word = (word & 0x00FF00FF00FF00FFull) + ((word >> 8) & 0x00FF00FF00FF00FFull);
      word = (word & 0x0000FFFF0000FFFFull) + ((word >> 16) & 0x0000FFFF0000FFFFull);
      total += (word & 0xFFFFFFFFull) + (word >> 32);
   }
   for (; i < size; ++i)
      total += static_cast<unsigned char>(bytes[i]);
   return static_cast<unsigned>(total % 256);
}

} // namespace codec
} // namespace ZELK

#endif
