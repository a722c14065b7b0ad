// FIX's numbers: the forms of their text, digits and decimals (float, Qty, Price, ...).
#ifndef ZKC_RUNTIME_DECIMAL_TEXT_HPP_
#define ZKC_RUNTIME_DECIMAL_TEXT_HPP_

#include <string_view>

namespace ZELK {
namespace codec {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// Digits, one at least: no sign.
inline bool digit_text(std::string_view text)
{
   for (char c : text)
      if (!is_digit(c))
         return false;
   return !text.empty();
}

/// An optional '-', digits and at most one '.', with a digit at least: no
/// exponent, no '+'.
inline bool decimal_text(std::string_view text)
{
   std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0, digits = 0;
   bool point = false;
   for (; i < text.size(); ++i)
      if (is_digit(text[i]))
         ++digits;
      else if (text[i] == '.' && !point)
         point = true;
      else
         return false;
   return digits > 0;
}

} // namespace codec
} // namespace ZELK

#endif
