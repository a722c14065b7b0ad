#include "common/attributes.hpp"
#include "common/diagnostics.hpp"
#include "precompiler/expansion.hpp"

namespace ZELK {

namespace {

/// The reference's component and flag, looked up once for each reference element: a
/// component's contents, and the references in them, are written wherever it is used.
const Expansion::Resolved &resolve(const XmlElement &reference, Expansion &x)
{
   const auto known(x.resolved.find(&reference));
   if (known != x.resolved.end())
      return known->second;
   std::string name;
   reference.GetAttr("name", name);
   const auto found(x.components.find(name));
   Expansion::Resolved resolved{found == x.components.end() ? nullptr : &*found,
                                attr_flag(reference, "required", false)};
   return x.resolved.emplace(&reference, resolved).first->second;
}

} // namespace

void expand_component(const XmlElement &reference, Expansion &x, unsigned depth, bool keep_required)
{
   const Expansion::Resolved &resolved(resolve(reference, x));
   const bool required(resolved.required);
   const auto *found(resolved.component);
   if (!found)
   {
      std::string name;
      reference.GetAttr("name", name);
      error_at(x.diagnostics, place_of_input(x, reference), "Could not find component '" + name + "'");
      return;
   }
   const XmlElement *definition(found->second.element);
   bool &open(x.open[definition]);
   if (open)
   {
      error_at(x.diagnostics, place_of_input(x, reference), "Recursive component reference '" + found->first + "'");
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
   open = true;
   x.pending.push_back(entry);
}

} // namespace ZELK
