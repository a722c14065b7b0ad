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
   default:
      break;
   }
}

namespace {

/// One field reference element; true when its trait was added.
bool load_field_ref(const XmlElement &el, FieldTraits &traits, const FieldNumbersByName &numbers,
                    FieldsByNumber &fields, const ComponentsByName &components)
{
   const std::string *name(el.FindAttr("name")), *required(name ? el.FindAttr("required") : nullptr);
   if (!required)
   {
      error_at(el, "Field element missing required attributes");
      return false;
   }
   const auto number(numbers.find(*name));
   const auto field(number == numbers.end() ? fields.end() : fields.find(number->second));
   if (field == fields.end())
   {
      error_at(el, "Field element missing required attributes");
      return false;
   }
   const std::string *component(el.FindAttr("component"));
   const unsigned component_index(component ? component_index_of(components, *component) : 0);
   const FieldTrait trait(field->first, field->second.field_type, el.GetPositionNumber(), *required == "Y", false,
                          static_cast<int>(component_index), false);
   if (!traits.insert(trait))
   {
      warning_at(el, "Could not add trait object '" + *name + "' (duplicate ?)");
      return false;
   }
   if (field->first == trait.field_number)
      adjust_framing_flags(traits, trait.field_number);
   field->second.set_used();
   return true;
}

} // namespace

unsigned load_field_refs(const std::string &path, const XmlElement &el, FieldTraits &traits,
                         const FieldNumbersByName &numbers, FieldsByNumber &fields,
                         const ComponentsByName &components)
{
   // path is the element's own tag and the tag of the children to visit: the
   // children set is already in document order, so no second set is built
   const auto slash(path.find('/'));
   if (slash == std::string::npos || path.compare(0, slash, el.GetTagName()) != 0)
      return 0;
   const std::string tag(path.substr(slash + 1));
   unsigned count(0);
   for (const XmlElement *ref : *el.GetChildElements())
      if (ref->GetTagName() == tag && load_field_ref(*ref, traits, numbers, fields, components))
         ++count;
   return count;
}

} // namespace ZELK
