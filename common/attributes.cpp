/*
 * Turns attribute text into the line numbers, integers, flags and names that callers ask for. The
 * integer readers share one parser and fall back when an attribute is absent or unreadable, while
 * the flag reader falls back only on absence. Case is folded through one helper, and the
 * identifier test checks spelling before it looks up keywords.
 */
#include "common/attributes.hpp"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>

#include "engine/xml_element.hpp"

namespace ZELK {

bool parse_leading_int(const std::string &text, int &value)
{
   const char *begin(text.c_str());
   char *end(nullptr);
   // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would reject
   // a good number.
   errno = 0;
   const long result(std::strtol(begin, &end, 10));
   // Text after the digits is accepted, so "12abc" gives 12. The INT bounds matter where long is
   // wider than int; on any failure value keeps what it held.
   if (end == begin || errno == ERANGE || result < INT_MIN || result > INT_MAX)
      return false;
   value = static_cast<int>(result);
   return true;
}

int source_line(const XmlElement &el)
{
   std::string text;
   int line(0);
   if (el.GetAttr("line", text) && parse_leading_int(text, line))
      return line;
   return el.GetLineNumber();
}

int attr_int(const XmlElement &el, const std::string &name, int dflt)
{
   std::string text;
   int value(0);
   if (el.GetAttr(name, text) && parse_leading_int(text, value))
      return value;
   return dflt;
}

namespace {

std::string lower_case(const std::string &text)
{
   std::string lower;
   // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
   for (char c : text)
      lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
   return lower;
}

} // namespace

bool attr_flag(const XmlElement &el, const std::string &name, bool dflt)
{
   std::string text;
   if (!el.GetAttr(name, text))
      return dflt;
   if (text == "1")
      return true;
   // A present value outside this list, such as "no" or "2", gives false even when dflt is true.
   const std::string lower(lower_case(text));
   return lower == "true" || lower == "yes" || lower == "y";
}

bool is_admin_msgcat(const std::string &msgcat) { return lower_case(msgcat) == "admin"; }

std::string &trim_blanks(std::string &text)
{
   const auto first(text.find_first_not_of(" \t"));
   if (first == std::string::npos)
      return text;
   const auto last(text.find_last_not_of(" \t"));
   // For " ab " first is 1 and last is 2, so the length is 2 - 1 + 1 = 2.
   text = text.substr(first, last - first + 1);
   return text;
}

namespace {

// words that match the identifier pattern but cannot name anything in C++
const std::set<std::string> cpp_keywords{
   "alignas",     "alignof",   "and",        "and_eq",    "asm",      "auto",         "bitand",
   "bitor",       "bool",      "break",      "case",      "catch",    "char",         "char8_t",
   "char16_t",    "char32_t",  "class",      "compl",     "concept",  "const",        "consteval",
   "constexpr",   "constinit", "const_cast", "continue",  "co_await", "co_return",    "co_yield",
   "decltype",    "default",   "delete",     "do",        "double",   "dynamic_cast", "else",
   "enum",        "explicit",  "export",     "extern",    "false",    "float",        "for",
   "friend",      "goto",      "if",         "inline",    "int",      "long",         "mutable",
   "namespace",   "new",       "noexcept",   "not",       "not_eq",   "nullptr",      "operator",
   "or",          "or_eq",     "private",    "protected", "public",   "register",     "reinterpret_cast",
   "requires",    "return",    "short",      "signed",    "sizeof",   "static",       "static_assert",
   "static_cast", "struct",    "switch",     "template",  "this",     "thread_local", "throw",
   "true",        "try",       "typedef",    "typeid",    "typename", "union",        "unsigned",
   "using",       "virtual",   "void",       "volatile",  "wchar_t",  "while",        "xor",
   "xor_eq"};

} // namespace

bool has_identifier_spelling(const std::string &text)
{
   if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0])))
      return false;
   // isalnum follows the locale and may accept bytes above 127, hence the separate limit.
   for (char c : text)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_') || static_cast<unsigned char>(c) > 127)
         return false;
   return true;
}

// "class" passes the spelling test but is refused here as a keyword.
bool is_cpp_identifier(const std::string &text) { return has_identifier_spelling(text) && !cpp_keywords.count(text); }

} // namespace ZELK
