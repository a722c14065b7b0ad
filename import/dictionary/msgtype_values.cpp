#include <set>

#include "common/attributes.hpp"
#include "import/dictionary/parts.hpp"
#include "import/schema/enum_description.hpp"
#include "import/schema/record.hpp"
#include "import/schema/source_document.hpp"
#include "import/schema/writer.hpp"

namespace ZELK {

namespace {

/// A transport schema alone: root FIXT and only admin messages.
bool is_transport_schema(const XmlElement &root, const XmlElement::XmlSet &messages)
{
   if (trimmed_attr(root, "type") != "FIXT")
      return false;
   for (const XmlElement *message : messages)
      if (!is_admin_msgcat(trimmed_attr(*message, "msgcat")))
         return false;
   return true;
}

/// The value elements of the messages' types, each on a line of its own.
std::string value_lines(const XmlElement::XmlSet &messages, const LineLayout &layout, unsigned &count)
{
   std::set<std::string> seen;
   std::string lines;
   count = 0;
   for (const XmlElement *message : messages)
   {
      const std::string msgtype(trimmed_attr(*message, "msgtype")), name(trimmed_attr(*message, "name"));
      if (msgtype.empty() || name.empty() || !seen.insert(msgtype).second)
         continue; // zkc reports what is missing, and the message defined twice
      lines += layout.indent + layout.step + "<value enum=" + quoted_attribute(msgtype) +
               " description=" + quoted_attribute(constant_style(name)) + " />" + layout.line_end;
      ++count;
   }
   return lines;
}

} // namespace

void add_msgtype_values(const SourceDocument &doc, const XmlElement::XmlSet &fields, std::vector<TextEdit> &edits)
{
   const XmlElement *msgtype = nullptr;
   for (const XmlElement *field : fields)
      if (field_number(*field) == msgtype_number)
      {
         msgtype = field;
         break;
      }
   if (!msgtype || msgtype->GetChildCount() > 0)
      return;
   XmlElement::XmlSet messages;
   doc.root->find("fix/messages/message", messages);
   if (messages.empty() || is_transport_schema(*doc.root, messages))
      return;
   const auto tag = doc.tag_of.find(msgtype);
   if (tag == doc.tag_of.end())
      return;
   const RawTag &raw = doc.tags[tag->second];
   const LineLayout layout(line_layout(doc, *msgtype));
   unsigned count = 0;
   const std::string values(value_lines(messages, layout, count));
   if (!count)
      return;
   const bool empty_tag = raw.content_end == raw.end;
   TextEdit edit;
   if (empty_tag) // <field ... />: its "/>" becomes ">", the values and the end tag
   {
      edit.begin = raw.end - 2;
      while (doc.text[edit.begin - 1] == ' ' || doc.text[edit.begin - 1] == '\t')
         --edit.begin;
      edit.text = ">";
   }
   else // <field ...></field>: what stands between the tags is replaced
      edit.begin = raw.end;
   edit.end = raw.content_end;
   edit.text += layout.line_end + values + layout.indent + (empty_tag ? "</field>" : "");
   edit.line = msgtype->GetLineNumber();
   edit.note = "MsgType without values: the " + std::to_string(count) + " msgtypes of the messages section added";
   edits.push_back(std::move(edit));
}

} // namespace ZELK
