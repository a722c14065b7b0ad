#pragma once
// Where the user finds an element: the file as messages name it, and the line there.
// An element may say itself where it comes from, in a source record that zkc-import
// writes into the schemas it makes: an attribute source='PATH:LINE' (the element
// stands at that line of the file PATH), or on the schema's root source='PATH' (the
// schema was made from the file PATH, each element on its line there).

#include <string>

namespace ZELK {

class XmlElement;

struct SourcePlace
{
   std::string file; // empty: the schema itself
   int line = 0;
};

/// The source record's attribute.
inline const char *const source_attribute = "source";

/// The element's source record: its path, and its line (0 when it names none). False,
/// both unchanged, when the element has none (or an empty one).
[[nodiscard]] bool source_record(const XmlElement &el, std::string &path, int &line);

} // namespace ZELK
