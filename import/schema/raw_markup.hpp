#pragma once
// Where each start tag and attribute value of a well-formed XML text lies,
// byte by byte, so that a value can be replaced without touching the rest.

#include <cstddef>
#include <string>
#include <vector>

namespace ZELK {

struct RawAttribute
{
   std::string name;
   std::size_t value_begin = 0; // first byte after the opening quote
   std::size_t value_end = 0;   // the closing quote
};

struct RawTag
{
   std::string name;
   std::size_t begin = 0;       // its '<'
   std::size_t end = 0;         // after its '>'
   std::size_t content_end = 0; // the '<' of its end tag; end itself for an empty-element tag
   std::vector<RawAttribute> attributes;
};

/// Every start tag of the text, in document order. False when the markup cannot
/// be followed (the text is then not the well-formed one the reader accepted).
[[nodiscard]] bool scan_start_tags(const std::string &text, std::vector<RawTag> &tags);

/// The character data of text[begin, end): references decoded (code points up to
/// 255 as single bytes, as the reader keeps them, others in UTF-8), CDATA as it
/// stands, comments and processing instructions left out. False when markup
/// other than those is met.
[[nodiscard]] bool decode_content(const std::string &text, std::size_t begin, std::size_t end, std::string &out);

} // namespace ZELK
