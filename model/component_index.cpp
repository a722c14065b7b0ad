/*
 * Finds a component's index by its name, giving 0 for an unknown name.
 */
#include "model/loaders.hpp"

namespace ZELK {

unsigned component_index_of(const ComponentsByName &components, const std::string &name)
{
   const auto found(components.find(name));
   return found == components.end() ? 0 : found->second.index;
}

} // namespace ZELK
