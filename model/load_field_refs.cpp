/*
 * Turns the field references directly below a message, header, trailer or group element into
 * traits of that record. load_field_refs picks the children by tag; each is resolved from name to
 * field, inserted as a trait, adjusted if it is a framing field, and its field marked as used.
 * Resolved results are kept per attribute list, and they hold iterators into fields and pointers
 * to attribute text, so both must outlive the lookups.
 */
#include <string>

#include "common/diagnostics.hpp"
#include "model/loaders.hpp"

namespace ZELK {

void adjust_framing_flags(FieldTraits &traits, unsigned field_number)
{
   FieldTrait *trait(traits.find(field_number));
   if (!trait)
      return;
   switch (field_number)
   {
   case 8:  // BeginString
   case 9:  // BodyLength
   case 10: // CheckSum
      trait->set(FieldTrait::framing);
      trait->set(FieldTrait::preamble);
      trait->clear(FieldTrait::mandatory);
      break;
   case 35: // MsgType
      trait->set(FieldTrait::preamble);
      trait->clear(FieldTrait::mandatory);
      break;
   default: break;
   }
}

namespace {

FieldRefLookups::Resolved resolve(const XmlElement &el, const FieldNumbersByName &numbers, FieldsByNumber &fields,
                                  const ComponentsByName &components)
{
   FieldRefLookups::Resolved found;
   // Set before the early returns, so that an unresolved reference compares equal to fields.end()
   // and never carries an unset iterator.
   found.field = fields.end();
   found.name = el.FindAttr("name");
   found.required = found.name ? el.FindAttr("required") : nullptr;
   if (!found.required)
      return found;
   const auto number(numbers.find(*found.name));
   if (number != numbers.end())
      found.field = fields.find(number->second);
   if (found.field == fields.end())
      return found;
   const std::string *component(el.FindAttr("component"));
   found.component_index = component ? component_index_of(components, *component) : 0;
   return found;
}

} // namespace

FieldRefLookups::Resolved resolve_reference(const XmlElement &el, const FieldNumbersByName &numbers,
                                            FieldsByNumber &fields, const ComponentsByName &components,
                                            FieldRefLookups *lookups)
{
   if (!lookups)
      return resolve(el, numbers, fields, components);
   auto at(lookups->by_attributes.find(el.GetAttributes()));
   // The key is the address of the attribute list, not its text. Failed lookups are kept too; as
   // nothing is reported here, each element sharing the list still gets its own error from the
   // caller.
   if (at == lookups->by_attributes.end())
      at = lookups->by_attributes.emplace(el.GetAttributes(), resolve(el, numbers, fields, components)).first;
   return at->second;
}

namespace {

/// One field reference element; true when its trait was added.
bool load_field_ref(Diagnostics &diagnostics, const XmlElement &el, FieldTraits &traits,
                    const FieldNumbersByName &numbers, FieldsByNumber &fields, const ComponentsByName &components,
                    FieldRefLookups *lookups)
{
   const FieldRefLookups::Resolved found(resolve_reference(el, numbers, fields, components, lookups));
   const FieldRefLookups::Resolved *ref(&found);
   const std::string *name(ref->name), *required(ref->required);
   if (!required)
   {
      error_at(diagnostics, el, "Field element missing required attributes");
      return false;
   }
   const auto field(ref->field);
   if (field == fields.end())
   {
      error_at(diagnostics, el, "Could not find field '" + *name + "'");
      return false;
   }
   const unsigned component_index(ref->component_index);
   // The position is read from the element itself, as elements that share an attribute list may
   // stand at different places. Only the exact text Y makes the trait mandatory.
   const FieldTrait trait(field->first, field->second.field_type, el.GetPositionNumber(), *required == "Y", false,
                          static_cast<int>(component_index), false);
   if (!traits.insert(trait))
   {
      warning_at(diagnostics, el, "Could not add trait object '" + *name + "' (duplicate ?)");
      return false;
   }
   // Guards against a number cut to the trait's 16 bits: 65544 would be kept as 8 and get the
   // flags of BeginString.
   if (field->first == trait.field_number)
      adjust_framing_flags(traits, trait.field_number);
   field->second.set_used();
   return true;
}

} // namespace

unsigned load_field_refs(Run &run, const std::string &path, const XmlElement &el, FieldTraits &traits,
                         const FieldNumbersByName &numbers, FieldsByNumber &fields, const ComponentsByName &components,
                         FieldRefLookups *lookups)
{
   // path is the element's own tag and the tag of the children to visit: the
   // children set is already in document order, so no second set is built
   const auto slash(path.find('/'));
   // For the path group/field the element must itself be a group, and its field children are
   // visited; another tag or a path without a slash adds nothing.
   if (slash == std::string::npos || path.compare(0, slash, el.GetTagName()) != 0)
      return 0;
   const std::string tag(path.substr(slash + 1));
   unsigned count(0);
   for (const XmlElement *ref : *el.GetChildElements())
      if (ref->GetTagName() == tag &&
          load_field_ref(run.diagnostics, *ref, traits, numbers, fields, components, lookups))
         ++count;
   return count;
}

} // namespace ZELK
