#pragma once
// One input file: its bytes, the engine reader's element tree of them, and for
// every element the place of its start tag in the bytes.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/xml_element.hpp"
#include "import/schema/raw_markup.hpp"

namespace ZELK {

struct Report;

struct SourceDocument
{
   std::string name; // the path's base name, as diagnostics show it
   std::string text;
   std::unique_ptr<XmlElement> root;
   std::vector<RawTag> tags;
   std::unordered_map<const XmlElement *, std::size_t> tag_of; // element -> index into tags
};

/// Reads path into doc. False, with the error reported, when the file cannot be
/// read or is not well-formed.
[[nodiscard]] bool read_source_document(const std::string &path, SourceDocument &doc, Report &report);

/// Where the element's attribute value lies in doc.text; null when it has none of that name.
const RawAttribute *raw_attribute(const SourceDocument &doc, const XmlElement &el, const std::string &name);

/// The element's character data, trimmed of white space at both ends; false when
/// it holds markup other than text (child elements, for instance).
[[nodiscard]] bool element_text(const SourceDocument &doc, const XmlElement &el, std::string &text);

} // namespace ZELK
