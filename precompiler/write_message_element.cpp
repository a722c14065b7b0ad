#include "precompiler/precompiler.hpp"

namespace ZELK {

void write_message_element(const XmlElement &el, const ComponentsByName &components, const std::string &tag,
                           unsigned level, std::ostream &os, bool keep_required)
{
   write_blanks(os, 2 * level);
   os << '<' << tag;
   write_attributes(el, os, true);
   os << ">\n";
   Expansion x(components, os);
   write_children(el, x, level + 1, keep_required);
   write_blanks(os, 2 * level);
   os << "</" << tag << ">\n";
}

} // namespace ZELK
