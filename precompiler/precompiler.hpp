#pragma once
// The first pass: the schema with every component reference expanded in place,
// each element carrying its line in the user's schema, optionally merged with a
// transport schema, written as one flattened XML file.

#include <map>
#include <ostream>
#include <string>

#include "engine/xml_element.hpp"

namespace ZELK {

struct ComponentEntry
{
   const XmlElement *element;
   unsigned index; // 1-based rank of the name in name order
};

/// Component definitions by name (byte order); the elements belong to the XML tree.
using ComponentsByName = std::map<std::string, ComponentEntry>;

/// Inserts each element of the set (in set order) that has a name; the first of a
/// name stays. Then numbers the entries 1, 2, 3 ... in name order.
void build_components_by_name(const XmlElement::XmlSet &components, ComponentsByName &by_name);

/// Keeps the first element of each `name` (a missing name counts as empty).
void dedupe_fields_by_name(XmlElement::XmlSet &fields);

/// One schema; returns 0.
int write_flattened_schema(const XmlElement &root, std::ostream &os);

/// The transport schema's root, header, trailer and messages, then the application's
/// messages, the merged fields and the application's components; returns 0.
int write_flattened_schema_with_transport(const XmlElement &fixt_root, const XmlElement &root, std::ostream &os,
                                          bool nounique);

} // namespace ZELK
