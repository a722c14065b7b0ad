// The text of a field and the value it holds, both ways.

#include <zelk/values.hpp>

#include "decimal_text.hpp"

#include <charconv>
#include <limits>

namespace ZELK {
namespace codec {

namespace {

// `to` is written only on success, so a caller's value survives a text that cannot be read.
template <typename T>
bool read_whole(std::string_view text, T &to)
{
   const bool negative = !text.empty() && text[0] == '-';
   // Even "-0" is refused for an unsigned type.
   if (negative && !std::numeric_limits<T>::is_signed)
      return false;
   if (!digit_text(text.substr(negative ? 1 : 0)))
      return false;
   T value{};
   const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
   // Catches numbers of the right form that do not fit: "2147483648" passes the digit test but is
   // out of range for a 32-bit int.
   if (read.ec != std::errc() || read.ptr != text.data() + text.size())
      return false;
   to = value;
   return true;
}

template <typename T>
void print_whole(std::string &out, T value)
{
   // Enough for the int and unsigned used here: the longest 32-bit text, "-2147483648", has 11
   // characters.
   char digits[16];
   const auto printed = std::to_chars(digits, digits + sizeof digits, value);
   out.append(digits, printed.ptr);
}

} // namespace

bool read_value(std::string_view text, int &to) { return read_whole(text, to); }
bool read_value(std::string_view text, unsigned &to) { return read_whole(text, to); }

bool read_value(std::string_view text, char &to)
{
   if (text.size() != 1)
      return false;
   to = text[0];
   return true;
}

bool read_value(std::string_view text, double &to)
{
   // Needed before from_chars, which by itself would also take texts such as "inf" and "nan".
   if (!decimal_text(text))
      return false;
   double value = 0;
   const auto read = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
   if (read.ec != std::errc() || read.ptr != text.data() + text.size())
      return false;
   to = value;
   return true;
}

bool read_value(std::string_view text, std::string &to)
{
   to.assign(text.data(), text.size());
   return true;
}

// The print functions append to `out` and never clear it, so a caller can build a longer text
// piece by piece.
void print_value(std::string &out, int value) { print_whole(out, value); }
void print_value(std::string &out, unsigned value) { print_whole(out, value); }
void print_value(std::string &out, char value) { out.push_back(value); }

void print_value(std::string &out, double value)
{
   char digits[400]; // the longest fixed text of a double has some 330 characters
   // Without a precision this gives the fewest digits that read back as the same double, and never
   // an exponent: 0.1 gives "0.1" and 1e21 is written out in full.
   const auto printed = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
   out.append(digits, printed.ptr);
}

void print_value(std::string &out, const std::string &value) { out.append(value); }

} // namespace codec
} // namespace ZELK
