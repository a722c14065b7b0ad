#include "common/attributes.hpp"
#include "common/diagnostics.hpp"
#include "precompiler/precompiler.hpp"

namespace ZELK {

void expand_component(const XmlElement &reference, Expansion &x, unsigned depth, bool keep_required)
{
   std::string name;
   reference.GetAttr("name", name);
   const bool required(attr_flag(reference, "required", false));

   const auto found(x.components.find(name));
   if (found == x.components.end())
   {
      error_at(reference, "Could not find component '" + name + "'");
      return;
   }
   const XmlElement *definition(found->second.element);
   if (x.open.count(definition))
   {
      error_at(reference, "Recursive component reference '" + name + "'");
      return;
   }

   // at message level (depth 3, however many components enclose the reference) the
   // reference's own flag decides; elsewhere an optional component weakens all below it
   const bool keep(depth == 3 ? required : required && keep_required);
   const XmlElement::XmlChildren &children(*definition->GetChildElements());
   PendingChildren entry{children.begin(), children.end(), depth, keep, &found->first};
   entry.component = definition;
   entry.reference = &reference;
   x.bound.last_reference = &reference;
   x.bound.last_name = &found->first;
   x.open.insert(definition);
   x.pending.push_back(entry);
}

} // namespace ZELK
