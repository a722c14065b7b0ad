#include "driver/custom_fields.hpp"

#include <map>
#include <memory>
#include <sstream>

#include "common/attributes.hpp"
#include "common/diagnostics.hpp"
#include "driver/reg_exp.hpp"
#include "engine/utilities.hpp"
#include "engine/xml_element.hpp"
#include "model/loaders.hpp"
#include "model/type_tables.hpp"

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
      static_cast<void>(ref.release()); // the message owns it now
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

using NamesByNumber = std::map<unsigned, std::string>;

/// The numbers the schema's field definitions take (a repeated one keeps its first name).
NamesByNumber defined_numbers(const XmlElement &fields)
{
   NamesByNumber names;
   for (const XmlElement *field : *fields.GetChildElements())
   {
      std::string number_text, name;
      unsigned number(0);
      if (field->GetTagName() == "field" && field->GetAttr("number", number_text) && field->GetAttr("name", name) &&
          read_field_number(number_text, name, number).empty())
         names.emplace(number, name);
   }
   return names;
}

/// What is wrong with a custom field for the loaders, or empty: it must be a whole field
/// definition of a known type whose number no other field takes, or its references in
/// the messages would name nothing.
std::string custom_field_fault(const XmlElement &field, const NamesByNumber &taken, unsigned &number)
{
   if (field.GetTagName() != "field")
      return "a custom field must be a field element, not " + field.GetTagName();
   std::string number_text, name, type;
   if (!field.GetAttr("number", number_text) || !field.GetAttr("name", name) || !field.GetAttr("type", type))
      return "custom field missing required attributes (number, name or type)";
   trim_blanks(number_text);
   trim_blanks(name);
   trim_blanks(type);
   if (!is_cpp_identifier(name))
      return "'" + name + "' is not a valid C++ identifier";
   const std::string fault(read_field_number(number_text, name, number));
   if (!fault.empty())
      return fault;
   InPlaceStrToUpper(type);
   if (TypeNameTable.find(type) == TypeNameTable.end())
      return "Unknown field type: " + type + " in " + name;
   const auto other(taken.find(number));
   if (other != taken.end())
      return "field number " + std::to_string(number) + " of " + name + " is taken by field " + other->second;
   return std::string();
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
   NamesByNumber taken(defined_numbers(*fields));
   while (text.good())
   {
      std::unique_ptr<XmlElement> field(new XmlElement(text, fields, *run.diagnostics.sink.stream));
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
      if (!field->GetAttr("messages", entries))
         continue;
      unsigned number(0);
      const std::string fault(custom_field_fault(*field, taken, number));
      if (!fault.empty())
      {
         error_in_source(run.diagnostics, "xfields", field->GetLineNumber(), fault);
         continue;
      }
      if (!fields->Insert(field.get()))
         continue;
      std::string name;
      field->GetAttr("name", name);
      taken.emplace(number, name);
      const XmlElement &accepted = *field.release();
      add_to_messages(run.diagnostics, *messages, accepted, entries, entry);
   }
   if (run.settings.verbose)
      *run.reports << candidates << " candidate custom fields found\n";
}

} // namespace ZELK
