#include <string>

#include "precompiler/precompiler.hpp"

namespace ZELK {

void write_fields_section(const XmlElement::XmlSet &fields, unsigned level, std::ostream &os, bool keep_required)
{
   write_blanks(os, 2 * level);
   os << "<fields>\n";
   for (const XmlElement *field : fields)
   {
      write_blanks(os, 2 * (level + 1));
      os << "<field";
      write_attributes(*field, os, keep_required);
      if (field->GetChildCount() == 0)
      {
         os << "/>\n";
         continue;
      }
      os << ">\n";
      for (const XmlElement *value : *field->GetChildElements())
      {
         write_blanks(os, 2 * (level + 2));
         os << '<' << value->GetTagName();
         write_attributes(*value, os, keep_required);
         os << "/>\n";
      }
      write_blanks(os, 2 * (level + 1));
      os << "</field>\n";
   }
   write_blanks(os, 2 * level);
   os << "</fields>\n";
}

void write_components_section(const ComponentsByName &components, std::ostream &os)
{
   if (components.empty())
      return;
   os << "  <components>\n";
   for (const auto &[name, entry] : components)
   {
      os << "    <component name=";
      write_attribute_value(os, name, '"');
      os << " id=\"" << std::to_string(entry.index) << "\"/>\n";
   }
   os << "  </components>\n";
}

} // namespace ZELK
