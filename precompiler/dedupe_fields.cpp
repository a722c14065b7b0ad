#include <set>
#include <string>

#include "precompiler/expansion.hpp"

namespace ZELK {

void dedupe_fields_by_name(XmlElement::XmlSet &fields)
{
   std::set<std::string> seen;
   for (auto it(fields.begin()); it != fields.end();)
   {
      std::string name; // a field without a name counts under the empty name
      (*it)->GetAttr("name", name);
      if (seen.insert(name).second)
         ++it;
      else
         it = fields.erase(it); // a repeated name keeps its first definition
   }
}

} // namespace ZELK
