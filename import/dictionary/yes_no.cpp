/*
 * Adds, for each field whose value elements pass are_yes_and_no, the edits that set their
 * descriptions, and puts one note for the whole field on the first of them.
 */
#include "import/dictionary/parts.hpp"
#include "import/schema/enum_description.hpp"
#include "import/schema/source_document.hpp"

namespace ZELK {

namespace {

/// An edit giving the value the description: its description attribute's value
/// replaced, or one added after its enum attribute when it has none.
void describe(const SourceDocument &doc, const XmlElement &value, const std::string &description,
              std::vector<TextEdit> &edits)
{
   if (value.FindAttr("description"))
   {
      // The comparison ignores outer blanks, so a description that differs only by them brings no
      // edit, while an empty one is replaced.
      if (trimmed_attr(value, "description") != description)
         replace_value(doc, value, "description", description, std::string(), edits);
      return;
   }
   const RawAttribute *enum_attribute = raw_attribute(doc, value, "enum");
   if (!enum_attribute)
      return;
   // An empty range makes this an insertion: enum='Y' becomes enum='Y' description='YES' and no
   // byte is lost.
   TextEdit edit;
   edit.begin = edit.end = enum_attribute->value_end + 1; // after its closing quote
   edit.text = " description='" + description + "'";
   edit.line = value.GetLineNumber();
   edits.push_back(std::move(edit));
}

} // namespace

void describe_yes_and_no_values(const SourceDocument &doc, const XmlElement::XmlSet &fields,
                                std::vector<TextEdit> &edits)
{
   for (const XmlElement *field : fields)
   {
      std::vector<const XmlElement *> values;
      std::vector<std::string> texts;
      for (const XmlElement *child : *field->GetChildElements())
         if (child->GetTagName() == "value")
         {
            values.push_back(child);
            texts.push_back(trimmed_attr(*child, "enum"));
         }
      if (!are_yes_and_no(texts))
         continue;
      // The list may already hold edits of other rules, so its size here marks where this field's
      // own begin. If it has not grown, edits[first] would be out of range.
      const std::size_t first = edits.size();
      for (const XmlElement *value : values)
         describe(doc, *value, yes_or_no(trimmed_attr(*value, "enum")), edits);
      if (edits.size() == first)
         continue;
      // Replaces the value's line, so the note points at the field; the field's later edits keep
      // empty notes, which note_edits skips.
      edits[first].line = field->GetLineNumber();
      edits[first].note = "values Y and N of " + trimmed_attr(*field, "name") + " described YES and NO";
   }
}

} // namespace ZELK
