#include "driver/custom_fields.hpp"

#include <iostream>
#include <memory>
#include <sstream>

#include "common/attributes.hpp"
#include "common/diagnostics.hpp"
#include "driver/reg_exp.hpp"
#include "engine/xml_element.hpp"

namespace ZELK {

namespace {

// The tree belongs to the driver, which hands it over for editing; find only
// gives read access.
XmlElement *editable(const XmlElement *el) { return const_cast<XmlElement *>(el); }

void add_field_reference(XmlElement &messages, XmlElement &message, const std::string &field_name,
                         const std::string &required)
{
   std::istringstream text("<field name='" + field_name + "' required='" + required + "' />");
   std::unique_ptr<XmlElement> ref(new XmlElement(text, 0, &messages, 0, 0, nullptr));
   if (!ref->GetTagName().empty() && message.Insert(ref.get()))
      ref.release();
}

/// Each entry Name:Y or Name:N of the messages text, in turn.
void add_to_messages(Diagnostics &diagnostics, XmlElement &messages, const XmlElement &field, std::string entries,
                     const RegExp &entry)
{
   std::string field_name;
   field.GetAttr("name", field_name);
   static const std::string name_attr("name");
   RegMatch match;
   while (entry.search(entries, match))
   {
      std::string message_name = match.sub_match(entries, 1);
      trim_blanks(message_name);
      const std::string required = match.sub_match(entries, 2);
      match.erase(entries, 0);
      const XmlElement *message = messages.find("messages/message", &name_attr, &message_name);
      if (message)
         add_field_reference(messages, *editable(message), field_name, required);
      else
         warning_line(diagnostics, "message: " + message_name + " not found for custom specification");
   }
}

} // namespace

void inject_custom_fields(Run &run, XmlElement &root, const std::string &xfields)
{
   XmlElement *fields = editable(root.find("fix/fields"));
   XmlElement *messages = editable(root.find("fix/messages"));
   if (!fields || !messages)
      return;
   const RegExp entry("([^:]+):(Y|N)");
   std::istringstream text(xfields);
   unsigned candidates = 0;
   while (text.good())
   {
      std::unique_ptr<XmlElement> field(new XmlElement(text, 0, fields, 0, 0, nullptr));
      ++candidates;
      if (field->GetErrorCount() > 0)
      {
         // the reader has said what is wrong; the run must not look successful
         errors_written(run.diagnostics, static_cast<unsigned>(field->GetErrorCount()));
         break;
      }
      if (field->GetTagName().empty())
         break; // nothing left to read
      std::string entries;
      if (!field->GetAttr("messages", entries) || !fields->Insert(field.get()))
         continue;
      const XmlElement &accepted = *field.release();
      add_to_messages(run.diagnostics, *messages, accepted, entries, entry);
   }
   if (run.settings.verbose)
      std::cout << candidates << " candidate custom fields found\n";
}

} // namespace ZELK
