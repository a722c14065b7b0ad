/*
 * Collects the edits that turn a dictionary into one zkc reads, leaving the document itself
 * untouched. Each pass looks at the document as it was read, not at what earlier passes want
 * changed, and appends its edits to one shared list. The list is therefore in the order of the
 * passes, not of the places in the text. The small helpers for attributes, field numbers and line
 * layout serve the other passes as well.
 */
#include "import/dictionary/normalise.hpp"

#include "import/dictionary/parts.hpp"

#include <set>
#include <string>

#include "common/attributes.hpp"
#include "import/schema/name_clash.hpp"
#include "import/schema/report.hpp"
#include "import/schema/source_document.hpp"
#include "import/schema/type_names.hpp"

namespace ZELK {

namespace {

/// The type zkc reads for the field, after any reading noted; an error when there is none.
void normalise_type(const SourceDocument &doc, const XmlElement &field, Report &report, std::vector<TextEdit> &edits)
{
   if (!field.FindAttr("type"))
      return; // zkc reports the missing attribute
   const std::string name(trimmed_attr(field, "name"));
   const std::string written(trimmed_attr(field, "type"));
   std::string type, reading;
   if (!read_field_type_at(doc.name, field.GetLineNumber(), name, written, field_number(field), type, report, &reading))
      return;
   // An empty reading means that the type can stay as written, so no edit is needed.
   if (!reading.empty())
      replace_value(doc, field, "type", type, reading, edits);
}

std::set<std::string> names_of(const XmlElement::XmlSet &elements)
{
   std::set<std::string> names;
   for (const XmlElement *el : elements)
      names.insert(trimmed_attr(*el, "name"));
   return names;
}

/// Every field and group reference to a renamed field, wherever it stands outside the field list.
void rename_references(const SourceDocument &doc, const XmlElement &el, const std::set<std::string> &renamed,
                       std::vector<TextEdit> &edits)
{
   for (const XmlElement *child : *el.GetChildElements())
   {
      // The field list was edited by rename_clashing_fields; going into it here would replace the
      // same bytes twice.
      if (child->GetDepth() == 1 && child->GetTagName() == "fields")
         continue;
      const std::string &tag(child->GetTagName());
      if (tag == "field" || tag == "group")
      {
         const std::string name(trimmed_attr(*child, "name"));
         // The new name is worked out again from the old one, so it must come out the same as the
         // name given to the field itself.
         if (renamed.count(name))
            replace_value(doc, *child, "name", field_name_beside_message(name),
                          "reference to field " + name + " renamed " + field_name_beside_message(name), edits);
      }
      rename_references(doc, *child, renamed, edits);
   }
}

void rename_clashing_fields(const SourceDocument &doc, const XmlElement::XmlSet &fields, Report &report,
                            std::vector<TextEdit> &edits)
{
   XmlElement::XmlSet message_elements;
   doc.root->find("fix/messages/message", message_elements);
   const std::set<std::string> messages(names_of(message_elements));
   const std::set<std::string> field_names(names_of(fields));
   std::set<std::string> renamed;
   for (const XmlElement *field : fields)
   {
      const std::string name(trimmed_attr(*field, "name"));
      std::string note;
      const std::string new_name(
         name_beside_message(name, field_names, messages, doc.name, field->GetLineNumber(), note, report));
      // An empty name means that the field keeps the one it has.
      if (new_name.empty())
         continue;
      replace_value(doc, *field, "name", new_name, note, edits);
      // The old name is kept, because the references in the document still use it.
      renamed.insert(name);
   }
   // One walk after the loop serves all the renamed fields.
   if (!renamed.empty())
      rename_references(doc, *doc.root, renamed, edits);
}

} // namespace

// A missing attribute and a blank one both give an empty string, so callers that must tell them
// apart use FindAttr.
std::string trimmed_attr(const XmlElement &el, const char *name)
{
   const std::string *value = el.FindAttr(name);
   std::string text(value ? *value : std::string());
   return trim_blanks(text);
}

void replace_value(const SourceDocument &doc, const XmlElement &el, const char *attribute, const std::string &text,
                   const std::string &note, std::vector<TextEdit> &edits)
{
   // Only an attribute that stands in the text can be replaced; a missing one is not added, and
   // the caller is not told.
   const RawAttribute *raw = raw_attribute(doc, el, attribute);
   if (!raw)
      return;
   TextEdit edit;
   edit.begin = raw->value_begin;
   edit.end = raw->value_end;
   edit.text = text;
   edit.line = el.GetLineNumber();
   edit.note = note;
   edits.push_back(std::move(edit));
}

// Gives 0 for a number that is missing, unreadable or not positive, so 0 means no number.
unsigned field_number(const XmlElement &field)
{
   int number = 0;
   const std::string *text = field.FindAttr("number");
   return text && parse_leading_int(*text, number) && number > 0 ? static_cast<unsigned>(number) : 0;
}

// Dropping messages comes after the passes that edit inside them, because it also removes their
// edits there. When it fails, the edits so far are returned without the source record, and the
// failure is found in the report.
std::vector<TextEdit> normalise_dictionary(const SourceDocument &doc, const std::string &path,
                                           const std::vector<ListedMessage> &messages, Report &report)
{
   std::vector<TextEdit> edits;
   XmlElement::XmlSet fields;
   doc.root->find("fix/fields/field", fields);
   for (const XmlElement *field : fields)
      normalise_type(doc, *field, report, edits);
   rename_clashing_fields(doc, fields, report, edits);
   add_msgtype_values(doc, fields, edits);
   describe_yes_and_no_values(doc, fields, edits);
   read_fixt_root(doc, edits);
   // a list that names no message is reported: the run writes nothing
   if (!messages.empty() && !drop_unlisted_messages(doc, messages, report, edits))
      return edits;
   record_source(doc, path, edits);
   return edits;
}

// Finds the indent, line end and indent step around an element, so that added lines look like
// their neighbours. An element without a known tag gets the default layout.
LineLayout line_layout(const SourceDocument &doc, const XmlElement &el)
{
   LineLayout layout;
   const auto tag = doc.tag_of.find(&el);
   if (tag == doc.tag_of.end())
      return layout;
   const std::string &text(doc.text);
   const std::size_t begin = doc.tags[tag->second].begin;
   // The tests for 0 keep begin - 1 from wrapping round when the tag opens the text. On the first
   // line no line end is found and the indent is taken from the start.
   const std::size_t line_start = text.find_last_of('\n', begin == 0 ? 0 : begin - 1);
   const std::size_t from = line_start == std::string::npos || begin == 0 ? 0 : line_start + 1;
   const std::string before(text.substr(from, begin - from));
   // When something else stands before the tag on its line, that is no indent and the default
   // stays.
   if (before.find_first_not_of(" \t") == std::string::npos)
      layout.indent = before;
   const std::size_t line_end = text.find('\n', begin);
   if (line_end != std::string::npos && line_end > 0 && text[line_end - 1] == '\r')
      layout.line_end = "\r\n";
   layout.step = " ";
   if (const XmlElement *parent = el.GetParent())
   {
      // The step is what the element's indent adds to its parent's: two blanks outside and four
      // here give a step of two. If the indent is not deeper, or does not begin with the parent's,
      // as with tabs against blanks, the step stays one blank.
      const std::string outer(line_layout(doc, *parent).indent);
      if (layout.indent.size() > outer.size() && layout.indent.compare(0, outer.size(), outer) == 0)
         layout.step = layout.indent.substr(outer.size());
   }
   return layout;
}

} // namespace ZELK
