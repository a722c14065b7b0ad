#pragma once
// The few helpers through which all generated text is written: a line of
// pieces, indentation steps, and schema text as a literal or comment.

#include <ostream>
#include <string>

#include "common/settings.hpp"
#include "model/cpp_literal.hpp"

namespace ZELK {

/// n indentation steps of the indent setting (tabsize blanks each).
inline std::string indent(unsigned n = 1)
{
   std::string result;
   for (unsigned i = 0; i < n; ++i)
      result += settings.indent;
   return result;
}

/// Writes the pieces, joined with nothing between them, and one newline.
template <typename... Pieces>
std::ostream &line(std::ostream &os, const Pieces &...pieces)
{
   ((os << pieces), ...); // a comma fold: an empty line has no pieces
   return os << '\n';
}

/// Schema text as a double-quoted C++ literal denoting exactly its bytes.
inline std::string quoted(const std::string &text) { return cpp_string_literal(text); }

/// Schema text made safe for a // or /// comment line.
inline std::string comment(const std::string &text) { return comment_text(text); }

} // namespace ZELK
