/*
 * Writes the fields and components sections and records which schema file each run of output lines
 * came from. Text gathers in a local string that goes to the stream in pieces of 64 KiB or more,
 * with a final flush at the end of the section. Builder calls must match the text element by
 * element, because the line numbers noted for origins are counted by the builder, not taken from
 * the text.
 */
#include <string>

#include "precompiler/expansion.hpp"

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

void TextOrigins::from(const std::string &name)
{
   if (!tree)
      return;
   auto &noted(diagnostics.origins);
   if (!noted.empty() && noted.back().second == name)
      return;
   const int next(tree->line_total() + 1);
   // No line was built since the last entry, so its name is replaced instead of giving one line
   // two entries.
   if (!noted.empty() && noted.back().first == next)
      noted.back().second = name;
   else
      noted.emplace_back(next, name);
}

// A root that is not in schemas notes nothing, so the previous origin goes on.
void TextOrigins::from_schema_of(const XmlElement &el)
{
   const XmlElement *root(&el);
   while (root->GetParent())
      root = root->GetParent();
   for (const auto &[schema_root, name] : schemas)
      if (schema_root == root)
      {
         from(*name);
         return;
      }
}

void write_fields_section(const XmlElement::XmlSet &fields, unsigned level, std::ostream &os, bool keep_required,
                          XmlTreeBuilder *tree, TextOrigins *origins)
{
   static const std::string fields_tag("fields"), field_tag("field");
   std::string out;
   write_blanks(out, 2 * level);
   out += "<fields>\n";
   if (tree)
      tree->open(fields_tag, {});
   for (const XmlElement *field : fields)
   {
      // Must precede the builder calls for this field, since from() takes the next line to be
      // built as the start.
      if (origins)
         origins->from_schema_of(*field);
      write_blanks(out, 2 * (level + 1));
      out += "<field";
      write_attributes(*field, out, keep_required);
      const bool empty(field->GetChildCount() == 0);
      if (tree)
      {
         if (empty)
            tree->add_empty(field_tag, flattened_attributes(*field, keep_required));
         else
            tree->open(field_tag, flattened_attributes(*field, keep_required));
      }
      if (empty)
         out += "/>\n";
      else
      {
         out += ">\n";
         // Only one level is written: anything below a value child is dropped.
         for (const XmlElement *value : *field->GetChildElements())
         {
            write_blanks(out, 2 * (level + 2));
            out += '<';
            out += value->GetTagName();
            write_attributes(*value, out, keep_required);
            out += "/>\n";
            if (tree)
               tree->add_empty(value->GetTagName(), flattened_attributes(*value, keep_required));
         }
         write_blanks(out, 2 * (level + 1));
         out += "</field>\n";
         if (tree)
            tree->close();
      }
      write_text(os, out);
   }
   write_blanks(out, 2 * level);
   out += "</fields>\n";
   if (tree)
      tree->close();
   write_text(os, out, true);
}

void write_components_section(const ComponentsByName &components, std::ostream &os, XmlTreeBuilder *tree)
{
   static const std::string components_tag("components"), component_tag("component"), id_name("id"), name_name("name");
   if (components.empty())
      return;
   std::string out("  <components>\n");
   if (tree)
      tree->open(components_tag, {});
   for (const auto &[name, entry] : components)
   {
      out += "    <component name=";
      write_attribute_value(out, name, '"');
      out += " id=\"";
      out += std::to_string(entry.index);
      out += "\"/>\n";
      if (tree)
      {
         // The tree gets id before name, the order by name in which a reader returns attributes,
         // although the text has them the other way round.
         XmlElement::XmlAttrs attrs;
         attrs.emplace_back(id_name, std::to_string(entry.index));
         attrs.emplace_back(name_name, name);
         tree->add_empty(component_tag, std::move(attrs));
      }
      write_text(os, out);
   }
   out += "  </components>\n";
   if (tree)
      tree->close();
   write_text(os, out, true);
}

} // namespace ZELK
