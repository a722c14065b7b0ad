/*
 * Finds the byte offsets of start tags and attribute values in XML text, and decodes character
 * data between two offsets. scan_start_tags jumps from one '<' to the next, steps over comments,
 * CDATA, processing instructions and declarations, and pairs end tags with open elements through a
 * stack. The helpers take a position and return the one after what they read, with npos meaning
 * the construct does not end or cannot be read. The code leans on the text being well formed and
 * checks only what it needs to keep its place.
 */
#include "import/schema/raw_markup.hpp"

#include <cstdlib>
#include <cstring>

namespace ZELK {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_name_end(char c) { return is_blank(c) || c == '/' || c == '>' || c == '='; }

bool starts(const std::string &text, std::size_t at, const char *what)
{
   return text.compare(at, std::strlen(what), what) == 0;
}

/// The position after the first `what` at or after at, or npos.
std::size_t after(const std::string &text, std::size_t at, const char *what)
{
   const std::size_t found = text.find(what, at);
   return found == std::string::npos ? found : found + std::strlen(what);
}

/// After a declaration such as <!DOCTYPE ...>, its internal subset included.
std::size_t after_declaration(const std::string &text, std::size_t at)
{
   // A '>' ends the declaration only outside quotes and brackets. In <!DOCTYPE a [<!ENTITY b
   // "x>y">]> the first is quoted, the second stands at depth 1, and the last one ends it.
   int depth = 0;
   char quote = 0;
   for (std::size_t i = at + 2; i < text.size(); ++i)
   {
      const char c = text[i];
      if (quote)
         quote = c == quote ? 0 : quote;
      else if (c == '"' || c == '\'')
         quote = c;
      else if (c == '[')
         ++depth;
      else if (c == ']')
         --depth;
      else if (c == '>' && depth <= 0)
         return i + 1;
   }
   return std::string::npos;
}

void skip_blanks(const std::string &text, std::size_t &i)
{
   while (i < text.size() && is_blank(text[i]))
      ++i;
}

std::string read_name(const std::string &text, std::size_t &i)
{
   const std::size_t from = i;
   while (i < text.size() && !is_name_end(text[i]))
      ++i;
   // i is left on the character that ended the name, which the caller then examines.
   return text.substr(from, i - from);
}

/// A start tag from its '<' (at) to after its '>'; npos when it cannot be read.
std::size_t read_start_tag(const std::string &text, std::size_t at, RawTag &tag, bool &empty)
{
   std::size_t i = at + 1;
   tag.begin = at;
   tag.name = read_name(text, i);
   if (tag.name.empty())
      return std::string::npos;
   for (;;)
   {
      skip_blanks(text, i);
      if (i >= text.size())
         return std::string::npos;
      if (text[i] == '>' || starts(text, i, "/>"))
      {
         // Both endings meet here: "/>" is two bytes long and marks an empty element, ">" is one.
         empty = text[i] == '/';
         return i + (empty ? 2 : 1);
      }
      RawAttribute attribute;
      attribute.name = read_name(text, i);
      skip_blanks(text, i);
      if (attribute.name.empty() || i >= text.size() || text[i] != '=')
         return std::string::npos;
      ++i;
      skip_blanks(text, i);
      if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
         return std::string::npos;
      // The value runs to the same kind of quote that opened it, so the other kind, or a '>', may
      // stand inside.
      const std::size_t close = text.find(text[i], i + 1);
      if (close == std::string::npos)
         return std::string::npos;
      // The offsets cover the raw bytes, with references still undecoded, so value_end -
      // value_begin is the length in the file.
      attribute.value_begin = i + 1;
      attribute.value_end = close;
      tag.attributes.push_back(attribute);
      i = close + 1;
   }
}

void append_code_point(unsigned long cp, std::string &out)
{
   // Code point 233 becomes the single byte E9, not its two-byte UTF-8 form, while 0x20AC becomes
   // the three bytes E2 82 AC.
   if (cp < 0x100)
      out += static_cast<char>(cp);
   else if (cp < 0x800)
   {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
   }
   else if (cp < 0x10000)
   {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
   }
   else
   {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
   }
}

/// One reference from its '&' (text[i]); false when it is none of the predefined ones.
bool decode_reference(const std::string &text, std::size_t &i, std::size_t end, std::string &out)
{
   const std::size_t semi = text.find(';', i);
   // The semicolon must lie inside the range being decoded, not somewhere later in the text.
   if (semi == std::string::npos || semi >= end)
      return false;
   const std::string name = text.substr(i + 1, semi - i - 1);
   // i moves on before the name is known to be good, so after false it no longer points at the
   // '&'; decode_content stops there.
   i = semi + 1;
   static const char *const names[] = {"lt", "gt", "amp", "apos", "quot"};
   static const char chars[] = {'<', '>', '&', '\'', '"'};
   for (int k = 0; k < 5; ++k)
      if (name == names[k])
      {
         out += chars[k];
         return true;
      }
   if (name.size() < 2 || name[0] != '#')
      return false;
   const bool hex = name[1] == 'x';
   char *stop = nullptr;
   // For &#x41; the name is #x41, so the digits start at offset 2 and are read in base 16, giving
   // 65, an A.
   const unsigned long cp = std::strtoul(name.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
   // Parsing must reach the end of the name; a stray character such as the z in &#12z; refuses the
   // reference.
   if (*stop)
      return false;
   append_code_point(cp, out);
   return true;
}

} // namespace

bool scan_start_tags(const std::string &text, std::vector<RawTag> &tags)
{
   std::vector<std::size_t> open; // indexes into tags of the elements not yet ended
   std::size_t i = 0;
   while ((i = text.find('<', i)) != std::string::npos)
   {
      // The longer openings are tested before the plain "<!", which would match comments and CDATA
      // as well.
      if (starts(text, i, "<!--"))
         i = after(text, i, "-->");
      else if (starts(text, i, "<![CDATA["))
         i = after(text, i, "]]>");
      else if (starts(text, i, "<?"))
         i = after(text, i, "?>");
      else if (starts(text, i, "<!"))
         i = after_declaration(text, i);
      else if (starts(text, i, "</"))
      {
         if (open.empty())
            return false;
         // An end tag closes the innermost open element. Its name is not compared, as well-formed
         // text nests properly.
         tags[open.back()].content_end = i;
         open.pop_back();
         i = after(text, i, ">");
      }
      else
      {
         RawTag tag;
         bool empty = false;
         i = read_start_tag(text, i, tag, empty);
         if (i == std::string::npos)
            return false;
         tag.end = i;
         // This is the final value for an empty element; for others the end tag overwrites it.
         tag.content_end = i;
         tags.push_back(std::move(tag));
         // An index is kept rather than a pointer, because tags may reallocate as it grows.
         if (!empty)
            open.push_back(tags.size() - 1);
      }
      if (i == std::string::npos)
         return false;
   }
   return open.empty();
}

bool decode_content(const std::string &text, std::size_t begin, std::size_t end, std::string &out)
{
   // out is filled as decoding goes, so after false it may hold part of the text.
   out.clear();
   for (std::size_t i = begin; i < end;)
   {
      const char c = text[i];
      if (c == '&')
      {
         if (!decode_reference(text, i, end, out))
            return false;
      }
      else if (c != '<')
      {
         // a line end is one newline in character data
         if (c == '\r')
         {
            out += '\n';
            // A CR LF pair inside the range counts as one line end; a lone CR is also turned into
            // a newline.
            i += (i + 1 < end && text[i + 1] == '\n') ? 2 : 1;
         }
         else
         {
            out += c;
            ++i;
         }
      }
      else if (starts(text, i, "<![CDATA["))
      {
         const std::size_t close = text.find("]]>", i);
         if (close == std::string::npos || close >= end)
            return false;
         // 9 is the length of "<![CDATA[". The section is copied raw, so an '&' in it starts no
         // reference and its line ends stay as they are.
         out.append(text, i + 9, close - i - 9);
         i = close + 3;
      }
      else if (starts(text, i, "<!--") || starts(text, i, "<?"))
      {
         i = after(text, i, text[i + 1] == '!' ? "-->" : "?>");
         // A comment or instruction may finish exactly at end, but not beyond it.
         if (i == std::string::npos || i > end)
            return false;
      }
      else
         return false;
   }
   return true;
}

} // namespace ZELK
