#include <string>

#include "precompiler/precompiler.hpp"

namespace ZELK {

namespace {

/// Hands the text to the stream when it has grown large, or always when at_end.
void write_text(std::ostream &os, std::string &text, bool at_end = false)
{
   if (!at_end && text.size() < (1u << 16))
      return;
   os.write(text.data(), static_cast<std::streamsize>(text.size()));
   text.clear();
}

} // namespace

void write_fields_section(const XmlElement::XmlSet &fields, unsigned level, std::ostream &os, bool keep_required)
{
   std::string out;
   write_blanks(out, 2 * level);
   out += "<fields>\n";
   for (const XmlElement *field : fields)
   {
      write_blanks(out, 2 * (level + 1));
      out += "<field";
      write_attributes(*field, out, keep_required);
      if (field->GetChildCount() == 0)
         out += "/>\n";
      else
      {
         out += ">\n";
         for (const XmlElement *value : *field->GetChildElements())
         {
            write_blanks(out, 2 * (level + 2));
            out += '<';
            out += value->GetTagName();
            write_attributes(*value, out, keep_required);
            out += "/>\n";
         }
         write_blanks(out, 2 * (level + 1));
         out += "</field>\n";
      }
      write_text(os, out);
   }
   write_blanks(out, 2 * level);
   out += "</fields>\n";
   write_text(os, out, true);
}

void write_components_section(const ComponentsByName &components, std::ostream &os)
{
   if (components.empty())
      return;
   std::string out("  <components>\n");
   for (const auto &[name, entry] : components)
   {
      out += "    <component name=";
      write_attribute_value(out, name, '"');
      out += " id=\"";
      out += std::to_string(entry.index);
      out += "\"/>\n";
      write_text(os, out);
   }
   out += "  </components>\n";
   write_text(os, out, true);
}

} // namespace ZELK
