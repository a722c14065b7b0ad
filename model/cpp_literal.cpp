#include "model/cpp_literal.hpp"

namespace ZELK {

namespace {

void append_escaped(std::string &to, char c, char quote, char previous)
{
   const unsigned char byte(static_cast<unsigned char>(c));
   switch (c)
   {
   case '\\': to += "\\\\"; return;
   case '\n': to += "\\n"; return;
   case '\r': to += "\\r"; return;
   case '\t': to += "\\t"; return;
   case '?': to += previous == '?' ? "\\?" : "?"; return;
   default: break;
   }
   if (c == quote)
   {
      to += '\\';
      to += c;
   }
   else if (byte < 0x20 || byte == 0x7f)
   {
      const char octal[] = {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
                            static_cast<char>('0' + (byte & 7)), 0};
      to += octal;
   }
   else
      to += c;
}

} // namespace

std::string cpp_string_literal(const std::string &text)
{
   std::string result("\"");
   char previous(0);
   for (char c : text)
   {
      append_escaped(result, c, '"', previous);
      previous = c;
   }
   return result += '"';
}

std::string cpp_char_literal(char c)
{
   std::string result("'");
   append_escaped(result, c, '\'', 0);
   return result += '\'';
}

bool is_plain_comment(const std::string &text)
{
   // each find is a memory scan; schema texts rarely hold any of these
   return text.find('\n') == std::string::npos && text.find('\r') == std::string::npos &&
          text.find('\\') == std::string::npos && text.find("?\?/") == std::string::npos;
}

std::string comment_text(const std::string &text)
{
   if (is_plain_comment(text))
      return text;
   std::string result;
   result.reserve(text.size());
   for (char c : text)
   {
      if (c == '\r' || c == '\n')
         c = ' ';
      else if (c == '\\')
         c = '/';
      // "??/" is the trigraph of a backslash: at the end of a line it would
      // continue the comment onto the next line wherever trigraphs are on
      if (c == '/' && result.size() >= 2 && result.compare(result.size() - 2, 2, "??") == 0)
         result += ' ';
      result += c;
   }
   return result;
}

} // namespace ZELK
