#pragma once
// The rules that change a dictionary file, one file each, and the helpers they
// share. Each rule adds the edits it makes; what has no safe reading is an error.

#include <string>
#include <vector>

#include "engine/xml_element.hpp"
#include "import/dictionary/text_edits.hpp"

namespace ZELK {

struct ListedMessage;
struct Report;
struct SourceDocument;

/// The attribute's value with blanks and tabs trimmed; empty when absent.
std::string trimmed_attr(const XmlElement &el, const char *name);

/// An edit replacing the whole value of the element's attribute; none when the element has no such attribute.
void replace_value(const SourceDocument &doc, const XmlElement &el, const char *attribute, const std::string &text,
                   const std::string &note, std::vector<TextEdit> &edits);

/// The field's number, 0 when it has none.
unsigned field_number(const XmlElement &field);

/// A MsgType field (35) without values takes one per message of the messages
/// section (its msgtype, its name in constant style), so that zkc finds the
/// message types; a transport schema alone (root FIXT, admin messages only) is
/// left as it is, since zkc merges it with an application schema that has them.
void add_msgtype_values(const SourceDocument &doc, const XmlElement::XmlSet &fields, std::vector<TextEdit> &edits);

/// A field whose values are exactly Y and N, whatever its type, describes them YES and NO.
void describe_yes_and_no_values(const SourceDocument &doc, const XmlElement::XmlSet &fields,
                                std::vector<TextEdit> &edits);

/// A FIX 5.0 or later dictionary that holds its own header, trailer and session
/// messages takes the FIXT 1.1 root, so that zkc compiles it alone.
void read_fixt_root(const SourceDocument &doc, std::vector<TextEdit> &edits);

/// The application messages that the list does not name, removed with their
/// lines (and any edit inside them dropped); false, with the errors reported,
/// when an entry names no message.
[[nodiscard]] bool drop_unlisted_messages(const SourceDocument &doc, const std::vector<ListedMessage> &list,
                                          Report &report, std::vector<TextEdit> &edits);

/// The root names the file the schema is made from, in a source record (source='PATH'),
/// so that zkc reports the schema there, line for line; a root that names one already (a
/// schema imported before) keeps it. No note: it changes nothing that zkc compiles.
void record_source(const SourceDocument &doc, const std::string &path, std::vector<TextEdit> &edits);

/// Where a new line in the element's place begins: the line end the file uses
/// after the element's start tag, and the element's own indentation.
struct LineLayout
{
   std::string line_end = "\n";
   std::string indent, step; // step: one level deeper
};
LineLayout line_layout(const SourceDocument &doc, const XmlElement &el);

} // namespace ZELK
