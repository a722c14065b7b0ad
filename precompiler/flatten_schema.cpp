/*
 * Writes the flattened schema to a stream in document order and, when a tree builder is given,
 * makes the matching builder calls for the same elements. Header, trailer and messages go through
 * an Expansion, which buffers its text; the other parts go to the stream past that buffer, so an
 * Expansion must end before anything that follows it is written. One ExpansionBound covers the
 * whole run, and once it is exceeded the writer returns 1 with the text and tree left incomplete.
 */
#include "precompiler/expansion.hpp"
#include "precompiler/precompiler.hpp"

namespace ZELK {

namespace {

const char xml_declaration[] = "<?xml version='1.0' encoding='ISO-8859-1'?>\n";

const std::string messages_tag("messages");

void write_root_start(const XmlElement &root, std::ostream &os, XmlTreeBuilder *tree)
{
   std::string out(xml_declaration);
   out += '<';
   out += root.GetTagName();
   write_attributes(root, out, true);
   out += ">\n";
   os << out;
   if (tree)
   {
      // The XML declaration fills a line of the text but is no element; skipping it keeps the
      // tree's line count equal to that of the text.
      tree->skip_line();
      tree->open(root.GetTagName(), flattened_attributes(root, true));
   }
}

void write_root_end(const XmlElement &root, std::ostream &os, XmlTreeBuilder *tree)
{
   os << "</" << root.GetTagName() << ">\n";
   if (tree)
      tree->close();
}

void open_messages(Expansion &x)
{
   // Goes to the Expansion's buffer, not to os: the header and trailer may still be waiting there,
   // and a direct write would overtake them.
   x.out += "  <messages>\n";
   if (x.tree)
      x.tree->open(messages_tag, {});
}

void close_messages(Expansion &x)
{
   x.out += "  </messages>\n";
   if (x.tree)
      x.tree->close();
}

/// The first header and the first trailer, each when present.
void write_header_and_trailer(const XmlElement &root, Expansion &x)
{
   if (const XmlElement *header = root.find("fix/header"))
      write_message_element(*header, x, "header", 1, true);
   if (const XmlElement *trailer = root.find("fix/trailer"))
      write_message_element(*trailer, x, "trailer", 1, true);
}

void write_messages(const XmlElement &root, Expansion &x)
{
   XmlElement::XmlSet messages;
   root.find("fix/messages/message", messages);
   for (const XmlElement *message : messages)
   {
      if (x.bound.exceeded)
         return;
      write_message_element(*message, x, "message", 2, true);
   }
}

void collect_components(const XmlElement &root, ComponentsByName &components)
{
   XmlElement::XmlSet definitions;
   root.find("fix/components/component", definitions);
   build_components_by_name(definitions, components);
}

} // namespace

int write_flattened_schema(const XmlElement &root, std::ostream &os, Diagnostics &diagnostics, XmlTreeBuilder *tree,
                           std::uint64_t input_size)
{
   XmlElement::XmlSet fields;
   root.find("fix/fields/field", fields);
   ComponentsByName components;
   collect_components(root, components);

   ExpansionBound bound(input_size);
   write_root_start(root, os, tree);
   {
      Expansion x(components, os, bound, diagnostics, tree); // hands its text to the stream when it ends
      write_header_and_trailer(root, x);
      open_messages(x);
      write_messages(root, x);
      close_messages(x);
   }
   if (bound.exceeded)
      return 1;
   write_fields_section(fields, 1, os, true, tree);
   write_components_section(components, os, tree);
   write_root_end(root, os, tree);
   return 0;
}

int write_flattened_schema_with_transport(const XmlElement &fixt_root, const XmlElement &root, std::ostream &os,
                                          bool nounique, Diagnostics &diagnostics, XmlTreeBuilder *tree,
                                          std::uint64_t input_size)
{
   XmlElement::XmlSet fields;
   fixt_root.find("fix/fields/field", fields);
   root.find("fix/fields/field", fields);
   // With nounique, fields of the same name from both schemas all stay.
   if (!nounique)
      dedupe_fields_by_name(fields);
   // Kept apart so that a component name defined in both schemas resolves to the one of the schema
   // being expanded.
   ComponentsByName fixt_components, components;
   collect_components(fixt_root, fixt_components);
   collect_components(root, components);

   // the transport schema gives the root, header and trailer; each schema's
   // messages are expanded with its own components, and each part of the text is
   // noted with the name of the file it comes from
   const std::string application(diagnostics.schema);
   const std::string transport(diagnostics.transport.empty() ? application : diagnostics.transport);
   TextOrigins origins{diagnostics, tree, {{&fixt_root, &transport}, {&root, &application}}};
   ExpansionBound bound(input_size);
   origins.from(transport);
   write_root_start(fixt_root, os, tree);
   {
      Expansion x(fixt_components, os, bound, diagnostics, tree, &transport);
      write_header_and_trailer(fixt_root, x);
      open_messages(x);
      // The messages element stays open here; the second Expansion appends the application's
      // messages and closes it.
      write_messages(fixt_root, x);
   }
   origins.from(application);
   {
      // Shares bound with the first, so the limit applies to the text of both schemas together; if
      // the first exceeded it, write_messages returns before its first message.
      Expansion x(components, os, bound, diagnostics, tree, &application);
      write_messages(root, x);
      close_messages(x);
   }
   if (bound.exceeded)
      return 1;
   write_fields_section(fields, 1, os, true, tree, &origins);
   origins.from(application);
   write_components_section(components, os, tree);
   origins.from(transport);
   write_root_end(fixt_root, os, tree);
   return 0;
}

} // namespace ZELK
