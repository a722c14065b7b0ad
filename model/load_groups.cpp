#include <algorithm>
#include <string>

#include "common/attributes.hpp"
#include "common/diagnostics.hpp"
#include "model/loaders.hpp"

namespace ZELK {

namespace {

/// True when both records hold the same field numbers and the same nested
/// groups: what the group hash stands for. Nested records are already shared,
/// so equal nested definitions carry equal hashes and one level is enough.
bool same_structure(const MessageSpec &a, const MessageSpec &b)
{
   if (a.fields.count() != b.fields.count() || a.groups.size() != b.groups.size())
      return false;
   if (!std::equal(a.fields.begin(), a.fields.end(), b.fields.begin(),
                   [](const FieldTrait &x, const FieldTrait &y) { return x.field_number == y.field_number; }))
      return false;
   return std::equal(a.groups.begin(), a.groups.end(), b.groups.begin(),
                     [](const auto &x, const auto &y) { return x.first == y.first && x.second.hash == y.second.hash; });
}

/// Records the finished group under its count field number and hash; identical
/// definitions anywhere in the schema share one entry and count its occurrences.
/// Two different definitions can mix to the same hash: the later one then takes
/// the next value not held by another definition, so that neither is emitted
/// with the other's fields.
void share_definition(Run &run, unsigned number, MessageSpec &group, SharedGroups &shared)
{
   auto &definitions(shared[number]);
   uint32_t hash(group_hash(run, group));
   auto found(definitions.find(hash));
   while (found != definitions.end() && !same_structure(found->second, group))
      found = definitions.find(++hash);
   group.hash = hash;
   MessageSpec &definition(definitions.try_emplace(hash, group).first->second);
   ++definition.share_count;
   definition.hash = hash;
}

/// The stored record of a new group in the parent, or null when the element is
/// skipped (reported). Kept apart from the recursion so that nested frames stay small.
MessageSpec *add_group_record(Diagnostics &diagnostics, MessageSpec &parent, const XmlElement &el,
                              const FieldNumbersByName &numbers, FieldsByNumber &fields,
                              const ComponentsByName &components, unsigned &number, FieldRefLookups *lookups)
{
   const FieldRefLookups::Resolved found(resolve_reference(el, numbers, fields, components, lookups));
   if (!found.required)
   {
      error_at(diagnostics, el, "group element missing required attributes (name or required)");
      return nullptr;
   }
   const std::string &name(*found.name), &required(*found.required);
   const unsigned component_index(found.component_index);
   const auto field(found.field);
   if (field == fields.end())
   {
      error_at(diagnostics, el,
               "Could not locate group Field '" + name + "' from known field types in " + diagnostics.schema);
      return nullptr;
   }
   number = field->first;
   // a group's count field is always an int in the traits, whatever its declared type
   if (!parent.fields.insert(FieldTrait(number, FieldTrait::ft_int, el.GetPositionNumber(), required == "Y", true,
                                        static_cast<int>(component_index), false)))
   {
      warning_line(diagnostics, "warning: Could not add group trait object '" + name + "' (duplicate ?)");
      return nullptr;
   }
   field->second.set_used();
   MessageSpec &group(parent.groups.try_emplace(number, name, false).first->second);
   group.place = place_of(diagnostics, el);
   return &group;
}

} // namespace

unsigned load_groups(Run &run, MessageSpec &parent, const std::string & /*parent_name*/,
                     const FieldNumbersByName &numbers, FieldsByNumber &fields, const XmlElement::XmlSet &groups,
                     const ComponentsByName &components, SharedGroups &shared, FieldRefLookups *lookups)
{
   unsigned count(0);
   for (const XmlElement *el : groups)
   {
      unsigned number(0);
      MessageSpec *group(add_group_record(run.diagnostics, parent, *el, numbers, fields, components, number, lookups));
      if (!group)
         continue;
      load_field_refs(run, "group/field", *el, group->fields, numbers, fields, components, lookups);
      ++count;
      XmlElement::XmlSet nested;
      if (el->find("group/group", nested) > 0)
         count += load_groups(run, *group, group->name, numbers, fields, nested, components, shared, lookups);
      share_definition(run, number, *group, shared);
   }
   parent.hash = group_hash(run, parent);
   return count;
}

} // namespace ZELK
