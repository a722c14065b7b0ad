#pragma once
// The component index: the component definitions of a schema by name, each with
// its rank. The first pass expands references through it and writes the ranks;
// the loaders give a field its component's rank from it.

#include <map>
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

/// 1-based rank of the component name, 0 when unknown.
unsigned component_index_of(const ComponentsByName &components, const std::string &name);

} // namespace ZELK
