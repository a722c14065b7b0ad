#pragma once
// The few helpers through which all generated text is written: a line of
// pieces (texts, numbers, the names of generated classes' members), and schema
// text as a literal or comment. (The indentation steps come from the generation
// context, which knows the tab size.)
//
// The pieces of a line go straight into the stream's buffer (numbers formatted
// in place), which costs far less than one formatted insertion per piece. The
// text is the same as the stream's own insertions would give: the fast way is
// taken only while the stream is good and has its default flags and no width,
// and a short write marks the stream bad just as an insertion would.

#include <charconv>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "generator/class_names.hpp"
#include "model/cpp_literal.hpp"

namespace ZELK {

/// A number right-aligned in a field of width blanks; a wider number in full.
struct RightAligned
{
   long value;
   unsigned width;
};
inline RightAligned right_aligned(long value, unsigned width) { return {value, width}; }

/// A number in lower-case hexadecimal, zero-padded to at least digits digits.
struct LowerHex
{
   unsigned long value;
   unsigned digits;
};
inline LowerHex lower_hex(unsigned long value, unsigned digits = 1) { return {value, digits}; }

/// A fixed text joined when zkc is compiled from literals and names of the generated
/// classes (join), so that it costs a line what a literal does.
struct JoinedText
{
   char text[120] = {};
   std::size_t size = 0;
};

struct TextPart
{
   constexpr TextPart(const char *literal) : text(literal) {}
   constexpr TextPart(ClassName name) : text(name_of(name)) {}
   constexpr TextPart(const JoinedText &joined) : text(joined.text, joined.size) {}
   std::string_view text;
};

/// The parts one after the other; for a constexpr JoinedText (a text too long for it does not compile).
constexpr JoinedText join(std::initializer_list<TextPart> parts)
{
   JoinedText result;
   for (const TextPart &part : parts)
      for (const char c : part.text)
         result.text[result.size++] = c;
   return result;
}

/// Schema text made safe for a // or /// comment line (comment_text), as a piece of
/// the line it is written in; the text is copied only when it has to change.
struct CommentText
{
   const std::string &text; // lives until the line that writes it is written
};

namespace emit_detail {

/// The text of a formatted number, kept in a small array.
struct NumberText
{
   char text[48];
   std::size_t size;
};

template <typename Number>
NumberText decimal(Number value)
{
   NumberText result;
   result.size =
      static_cast<std::size_t>(std::to_chars(result.text, result.text + sizeof result.text, value).ptr - result.text);
   return result;
}

/// The digits with fill characters before them up to width, when they are shorter.
inline NumberText padded(const NumberText &digits, std::size_t width, char fill)
{
   if (digits.size >= width)
      return digits;
   NumberText result;
   const std::size_t fills(width - digits.size);
   std::memset(result.text, fill, fills);
   std::memcpy(result.text + fills, digits.text, digits.size);
   result.size = width;
   return result;
}

inline NumberText text_of(const RightAligned &number) { return padded(decimal(number.value), number.width, ' '); }

inline NumberText text_of(const LowerHex &number)
{
   NumberText digits;
   digits.size = static_cast<std::size_t>(
      std::to_chars(digits.text, digits.text + sizeof digits.text, number.value, 16).ptr - digits.text);
   return padded(digits, number.digits, '0');
}

template <typename T>
constexpr bool is_plain_integer = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                                  !std::is_same_v<T, signed char> && !std::is_same_v<T, unsigned char>;

inline bool put_text(std::streambuf &buf, const char *text, std::size_t size)
{
   return buf.sputn(text, static_cast<std::streamsize>(size)) == static_cast<std::streamsize>(size);
}

/// Puts one piece into the buffer; false when the buffer took less than all of it.
template <typename Piece>
bool put_piece(std::ostream &os, std::streambuf &buf, const Piece &piece)
{
   if constexpr (std::is_same_v<Piece, std::string> || std::is_same_v<Piece, std::string_view>)
      return put_text(buf, piece.data(), piece.size());
   else if constexpr (std::is_same_v<Piece, ClassName>)
      return put_text(buf, name_of(piece).data(), name_of(piece).size());
   else if constexpr (std::is_same_v<Piece, JoinedText>)
      return put_text(buf, piece.text, piece.size);
   else if constexpr (std::is_same_v<Piece, char>)
      return !std::char_traits<char>::eq_int_type(buf.sputc(piece), std::char_traits<char>::eof());
   else if constexpr (std::is_same_v<std::decay_t<Piece>, const char *> || std::is_same_v<std::decay_t<Piece>, char *>)
      return put_text(buf, piece, std::char_traits<char>::length(piece));
   else if constexpr (is_plain_integer<Piece>)
   {
      const NumberText number(decimal(piece));
      return put_text(buf, number.text, number.size);
   }
   else if constexpr (std::is_same_v<Piece, CommentText>)
   {
      if (is_plain_comment(piece.text))
         return put_text(buf, piece.text.data(), piece.text.size());
      const std::string changed(comment_text(piece.text));
      return put_text(buf, changed.data(), changed.size());
   }
   else if constexpr (std::is_same_v<Piece, RightAligned> || std::is_same_v<Piece, LowerHex>)
   {
      const NumberText number(text_of(piece));
      return put_text(buf, number.text, number.size);
   }
   else
   {
      os << piece;
      return os.good();
   }
}

/// True when the stream's own insertions would put exactly the pieces' bytes into its buffer.
inline bool takes_plain_text(const std::ostream &os)
{
   return os.good() && os.rdbuf() != nullptr && os.width() == 0 &&
          os.flags() == (std::ios_base::skipws | std::ios_base::dec);
}

} // namespace emit_detail

inline std::ostream &operator<<(std::ostream &os, const CommentText &piece)
{
   return os << (is_plain_comment(piece.text) ? piece.text : comment_text(piece.text));
}

inline std::ostream &operator<<(std::ostream &os, ClassName name) { return os << name_of(name); }

inline std::ostream &operator<<(std::ostream &os, const JoinedText &text)
{
   return os << std::string_view(text.text, text.size);
}

inline std::ostream &operator<<(std::ostream &os, const RightAligned &number)
{
   const emit_detail::NumberText text(emit_detail::text_of(number));
   return os << std::string_view(text.text, text.size);
}

inline std::ostream &operator<<(std::ostream &os, const LowerHex &number)
{
   const emit_detail::NumberText text(emit_detail::text_of(number));
   return os << std::string_view(text.text, text.size);
}

/// Writes the pieces, joined with nothing between them (no newline).
template <typename... Pieces>
std::ostream &put_pieces(std::ostream &os, const Pieces &...pieces)
{
   if (!emit_detail::takes_plain_text(os))
   {
      ((os << pieces), ...);
      return os;
   }
   std::streambuf &buf(*os.rdbuf());
   // && stops at the first piece the buffer does not take in full, as a bad stream would;
   // every insertion tried on a bad stream would then have added failbit
   std::size_t taken(0);
   if (!((emit_detail::put_piece(os, buf, pieces) && (++taken, true)) && ...))
      os.setstate(taken + 1 < sizeof...(pieces) ? std::ios_base::badbit | std::ios_base::failbit
                                                : std::ios_base::badbit);
   return os;
}

/// Writes the pieces, joined with nothing between them, and one newline.
template <typename... Pieces>
std::ostream &line(std::ostream &os, const Pieces &...pieces)
{
   return put_pieces(os, pieces..., '\n');
}

/// Schema text as a double-quoted C++ literal denoting exactly its bytes.
inline std::string quoted(const std::string &text) { return cpp_string_literal(text); }

/// Schema text made safe for a // or /// comment line; write it within the expression
/// that calls this (it refers to text).
inline CommentText comment(const std::string &text) { return {text}; }

} // namespace ZELK
