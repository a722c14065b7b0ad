/*
 * Serializes a SchemaRecord into one string of XML. write_schema opens the root and calls a writer
 * for each section in turn, all appending to the same string. Messages and components share
 * write_block, and every list of items, nested groups included, goes through the recursive
 * write_items. Text from the record passes through quoted_attribute on its way into an attribute,
 * and source_record adds the place an element came from.
 */
#include "import/schema/writer.hpp"

#include "import/schema/record.hpp"

namespace ZELK {

namespace {

const char *const step = " "; // one level of indentation, as the dictionaries have it

std::string indent(unsigned depth)
{
   std::string out;
   for (unsigned i = 0; i < depth; ++i)
      out += step;
   return out;
}

/// The source record of an element made from a part of an input file: " source='PATH:LINE'",
/// PATH as the input was given, so that zkc reports the element there; nothing when the
/// place is not known.
std::string source_record(const SchemaRecord &schema, const SchemaSource &source)
{
   // An empty file name or a line below 1 means that the place is unknown.
   if (source.file.empty() || source.line <= 0)
      return std::string();
   const auto path = schema.source_paths.find(source.file);
   return " source=" + quoted_attribute((path == schema.source_paths.end() ? source.file : path->second) + ':' +
                                        std::to_string(source.line));
}

void write_items(const SchemaRecord &schema, const std::vector<SchemaItem> &items, unsigned depth, std::string &out)
{
   // Indexed by item.kind, so the order must match the enumerators of SchemaItem. A new kind
   // without a name here would read past the end of the array.
   static const char *const tags[] = {"field", "component", "group"};
   for (const SchemaItem &item : items)
   {
      out += indent(depth) + '<' + tags[item.kind] + " name=" + quoted_attribute(item.name) +
             " required=" + (item.required ? "'Y'" : "'N'") + source_record(schema, item.source);
      // Only a group has members to write; a field or component is closed at once as an empty
      // element.
      if (item.kind != SchemaItem::group)
      {
         out += " />\n";
         continue;
      }
      out += ">\n";
      // Members go one level deeper, and the end tag returns to the depth of its start tag.
      write_items(schema, item.members, depth + 1, out);
      out += indent(depth) + "</group>\n";
   }
}

/// <tag> with its items, or <tag /> when it has none.
void write_section(const SchemaRecord &schema, const char *tag, const std::vector<SchemaItem> &items, std::string &out)
{
   // Used for the header and trailer; the messages, components and fields sections keep both their
   // tags even when they are empty.
   if (items.empty())
   {
      out += indent(1) + '<' + tag + " />\n";
      return;
   }
   out += indent(1) + '<' + tag + ">\n";
   write_items(schema, items, 2, out);
   out += indent(1) + "</" + tag + ">\n";
}

/// A message or component: its start tag (its name, the attributes that follow it and its
/// source record), its items, its end tag.
void write_block(const SchemaRecord &schema, const char *tag, const std::string &attributes, const SchemaBlock &block,
                 std::string &out)
{
   out += indent(2) + '<' + tag + " name=" + quoted_attribute(block.name) + attributes +
          source_record(schema, block.source) + ">\n";
   // Sections stand at depth 1, blocks at 2 and their items at 3. A block without items still gets
   // a start and an end tag.
   write_items(schema, block.items, 3, out);
   out += indent(2) + "</" + tag + ">\n";
}

void write_messages(const SchemaRecord &schema, std::string &out)
{
   out += indent(1) + "<messages>\n";
   for (const SchemaBlock &message : schema.messages)
      write_block(schema, "message",
                  " msgtype=" + quoted_attribute(message.msgtype) + " msgcat=" + (message.admin ? "'admin'" : "'app'"),
                  message, out);
   out += indent(1) + "</messages>\n";
}

void write_components(const SchemaRecord &schema, std::string &out)
{
   out += indent(1) + "<components>\n";
   for (const SchemaBlock &component : schema.components)
      write_block(schema, "component", std::string(), component, out);
   out += indent(1) + "</components>\n";
}

void write_fields(const SchemaRecord &schema, std::string &out)
{
   out += indent(1) + "<fields>\n";
   for (const auto &entry : schema.fields)
   {
      const SchemaField &field = entry.second;
      // The number comes from the field itself, not from the key of the entry. The field holds its
      // file and line as separate members, so a SchemaSource is made from them on the spot.
      out += indent(2) + "<field number='" + std::to_string(field.number) + "' name=" + quoted_attribute(field.name) +
             " type=" + quoted_attribute(field.type) + source_record(schema, {field.file, field.line});
      // Values are kept apart from the fields, under the field number. A field without an entry
      // there becomes an empty element.
      const auto values = schema.values.find(field.number);
      if (values == schema.values.end())
      {
         out += " />\n";
         continue;
      }
      out += ">\n";
      for (const SchemaValue &value : values->second)
         out += indent(3) + "<value enum=" + quoted_attribute(value.value) +
                " description=" + quoted_attribute(value.description) + source_record(schema, value.source) + " />\n";
      out += indent(2) + "</field>\n";
   }
   out += indent(1) + "</fields>\n";
}

} // namespace

std::string quoted_attribute(const std::string &text)
{
   // Each character is replaced once, in a single pass, so the '&' of an entity just written is
   // not escaped again: a<b&c becomes 'a&lt;b&amp;c'.
   std::string out("'");
   for (const char c : text)
      switch (c)
      {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      // An XML parser turns a literal tab or line break in an attribute value into a space; as
      // character references they survive being read back.
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out += c;
      }
   return out + "'";
}

std::string write_schema(const SchemaRecord &schema)
{
   std::string out;
   // XML forbids "--" inside a comment, so when the version or origin brings one, the comment is
   // left out and the schema itself stays well-formed.
   if ((schema.version + schema.origin).find("--") == std::string::npos)
      out += "<!-- " + schema.version + ", from " + schema.origin + " -->\n";
   out += "<fix type=" + quoted_attribute(schema.type) + " major='" + std::to_string(schema.major) + "' minor='" +
          std::to_string(schema.minor) + "' servicepack='" + std::to_string(schema.servicepack) + "'>\n";
   write_section(schema, "header", schema.header, out);
   write_messages(schema, out);
   write_section(schema, "trailer", schema.trailer, out);
   write_components(schema, out);
   write_fields(schema, out);
   out += "</fix>\n";
   return out;
}

} // namespace ZELK
