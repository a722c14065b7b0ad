/*
 * Builds a name-ordered map of components in two passes, filling it and then numbering it, and
 * looks ranks up in it.
 */
#include "common/component_index.hpp"

namespace ZELK {

void build_components_by_name(const XmlElement::XmlSet &components, ComponentsByName &by_name)
{
   for (const XmlElement *component : components)
   {
      std::string name;
      if (component->GetAttr("name", name))
         by_name.emplace(name, ComponentEntry{component, 0}); // a repeated name keeps its first definition
   }
   unsigned rank(0);
   // Ranks wait until all names are in: B inserted before A still gets 2.
   for (auto &entry : by_name)
      entry.second.index = ++rank;
}

unsigned component_index_of(const ComponentsByName &components, const std::string &name)
{
   const auto found(components.find(name));
   return found == components.end() ? 0 : found->second.index;
}

} // namespace ZELK
