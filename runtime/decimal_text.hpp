// FIX's decimal (float, Qty, Price, ...): the form of its text.
#ifndef ZKC_RUNTIME_DECIMAL_TEXT_HPP_
#define ZKC_RUNTIME_DECIMAL_TEXT_HPP_

#include <string_view>

namespace ZELK {
namespace codec {

/// An optional '-', digits and at most one '.', with a digit at least: no
/// exponent, no '+'.
inline bool decimal_text(std::string_view text)
{
   std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0, digits = 0;
   bool point = false;
   for (; i < text.size(); ++i)
      if (text[i] >= '0' && text[i] <= '9')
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
