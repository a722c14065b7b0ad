#include <cstring>
#include <string>

#include "precompiler/precompiler.hpp"

namespace ZELK {

void write_blanks(std::ostream &os, unsigned count)
{
   static const char blanks[] = "                                                                ";
   const unsigned chunk(sizeof(blanks) - 1);
   for (; count > chunk; count -= chunk)
      os.write(blanks, chunk);
   os.write(blanks, count);
}

namespace {

const char *reference_for(char c, char quote)
{
   switch (c)
   {
   case '&': return "&amp;";
   case '<': return "&lt;";
   case '>': return "&gt;";
   case '\t': return "&#9;";
   case '\n': return "&#10;";
   case '\r': return "&#13;";
   case '\'': return quote == '\'' ? "&apos;" : nullptr;
   case '"': return quote == '"' ? "&quot;" : nullptr;
   default: return nullptr;
   }
}

} // namespace

void write_attribute_value(std::ostream &os, const std::string &text, char quote)
{
   os.put(quote);
   const char *run(text.data());
   const char *const end(text.data() + text.size());
   for (const char *p(run); p != end; ++p)
   {
      const char *ref(reference_for(*p, quote));
      if (!ref)
         continue;
      os.write(run, p - run);
      os.write(ref, std::strlen(ref));
      run = p + 1;
   }
   os.write(run, end - run);
   os.put(quote);
}

void write_attributes(const XmlElement &el, std::ostream &os, bool keep_required, bool origin_follows)
{
   const int own_line(el.GetLineNumber());
   for (const auto &[name, value] : *el.GetAttributes())
   {
      // the element's own line replaces a line kept from an earlier pass, and the
      // caller's component origin replaces an input component attribute
      if ((own_line != 0 && name == "line") || (origin_follows && name == "component"))
         continue;
      os.put(' ');
      os << name;
      os.put('=');
      if (!keep_required && name == "required" && value == "Y")
         write_attribute_value(os, "N", '\'');
      else
         write_attribute_value(os, value, '\'');
   }
   if (own_line != 0)
      os << " line='" << std::to_string(own_line) << '\'';
}

} // namespace ZELK
