/*
 * Builds one record for the header, the trailer and each message, keyed by message type, or by the
 * tag for the first two. load_messages gathers the elements and then needs field 35 with its
 * values, so the fields must be loaded first. load_message checks each element, adds its record
 * and fills in groups and field references, sharing one set of lookups across the whole pass. A
 * rejected element is reported and the rest are still loaded.
 */
#include <set>
#include <sstream>
#include <string>

#include "common/attributes.hpp"
#include "common/diagnostics.hpp"
#include "model/loaders.hpp"

namespace ZELK {

namespace {

/// Answers whether a message type is one of the values of field 35. A string
/// realm is searched directly; a realm of another class (older schemas declare
/// MsgType as CHAR) is searched through the text of each value.
class MsgTypeRealm
{
public:
   // The realm must be present, which load_messages checks beforehand; it is held by reference and
   // must outlive this object.
   explicit MsgTypeRealm(const FieldSpec &msgtype) : realm_(*msgtype.realm)
   {
      by_object_ = msgtype.field_type >= FieldTrait::ft_string && msgtype.field_type <= FieldTrait::ft_Language;
      if (!by_object_)
         for (const auto &value : realm_)
            texts_.insert(text_of(*value.first));
   }

   bool contains(const std::string &msgtype) const
   {
      if (!by_object_)
         return texts_.count(msgtype) != 0;
      // The map's order casts both keys to one class unchecked, so a StringRealm probe fits only a
      // realm of strings. It is compared but not added, so it can live on the stack.
      StringRealm probe(msgtype, false);
      return realm_.count(&probe) != 0;
   }

private:
   // The text comes from the converted value, not from the schema's spelling: an int written as 05
   // is held as 5 and gives "5", and a double written as 1.50 gives "1.5". A value of a class not
   // tried here gives an empty text.
   static std::string text_of(const RealmObject &value)
   {
      if (const auto *c = dynamic_cast<const CharRealm *>(&value))
         return std::string(1, c->value);
      if (const auto *s = dynamic_cast<const StringRealm *>(&value))
         return s->value;
      if (const auto *i = dynamic_cast<const TypedRealm<int> *>(&value))
         return std::to_string(i->value);
      std::ostringstream os;
      if (const auto *d = dynamic_cast<const TypedRealm<double> *>(&value))
         os << d->value;
      return os.str();
   }

   const RealmValues &realm_;
   bool by_object_;
   std::set<std::string> texts_;
};

bool collect_sections(Diagnostics &diagnostics, const XmlElement &root, XmlElement::XmlSet &elements)
{
   // The three searches add to one set, so that a single loop loads messages, header and trailer;
   // if one kind is missing, nothing is loaded.
   if (root.find("fix/messages/message", elements) == 0)
   {
      error_line(diagnostics, "error: No messages found in " + diagnostics.schema);
      return false;
   }
   if (root.find("fix/header", elements) == 0)
   {
      error_line(diagnostics, "error: No header element found in " + diagnostics.schema);
      return false;
   }
   if (root.find("fix/trailer", elements) == 0)
   {
      error_line(diagnostics, "error: No trailer element found in " + diagnostics.schema);
      return false;
   }
   return true;
}

struct MessageContext
{
   Run &run;
   MessagesByType &messages;
   const FieldNumbersByName &numbers;
   FieldsByNumber &fields;
   const ComponentsByName &components;
   SharedGroups &shared;
   const MsgTypeRealm &msgtypes;
   FieldRefLookups &lookups;
};

/// One message, header or trailer element; true when its record was added.
bool load_message(const XmlElement &el, const MessageContext &in, unsigned &groups_defined)
{
   std::string kind(el.GetTagName()), name(kind), key(kind), category;
   if (kind != "header" && kind != "trailer")
   {
      if (!el.GetAttr("msgtype", key) || !el.GetAttr("name", name) || !el.GetAttr("msgcat", category))
      {
         error_at(in.run.diagnostics, el, "Message element missing required attributes");
         return false;
      }
      if (!is_cpp_identifier(name))
      {
         error_at(in.run.diagnostics, el, "'" + name + "' is not a valid C++ identifier");
         return false;
      }
      if (!in.msgtypes.contains(key))
      {
         error_at(in.run.diagnostics, el,
                  "Message '" + name +
                     "' does not have corrresponding entry in MsgType field realm. See FAQ for more details.");
         return false;
      }
      kind = "message";
   }
   // The first element with a key wins: a later one is reported and leaves the stored record
   // unchanged.
   const auto added(in.messages.try_emplace(key, name, is_admin_msgcat(category)));
   if (!added.second)
   {
      error_at(in.run.diagnostics, el, "Could not add message '" + name + "' (" + key + ")");
      return false;
   }
   MessageSpec &record(added.first->second);
   record.place = place_of(in.run.diagnostics, el);
   XmlElement::XmlSet groups;
   // Groups go first because they insert their count fields into record.fields: a plain reference
   // to the same number is then refused as a duplicate. The other way round, the group itself
   // would be refused along with its members.
   if (el.find(kind + "/group", groups) > 0)
      groups_defined +=
         load_groups(in.run, record, name, in.numbers, in.fields, groups, in.components, in.shared, &in.lookups);
   el.GetAttr("comment", record.comment);
   load_field_refs(in.run, kind + "/field", el, record.fields, in.numbers, in.fields, in.components, &in.lookups);
   return true;
}

} // namespace

unsigned load_messages(Run &run, const XmlElement &root, MessagesByType &messages, const FieldNumbersByName &numbers,
                       FieldsByNumber &fields, const ComponentsByName &components, SharedGroups &shared)
{
   XmlElement::XmlSet elements;
   if (!collect_sections(run.diagnostics, root, elements))
      return 0;
   const auto msgtype(fields.find(35));
   // The realm is created with the first value that converts, so a field 35 without a usable value
   // fails here just like a missing one.
   if (msgtype == fields.end() || !msgtype->second.realm)
   {
      error_line(run.diagnostics, "error: Could not locate MsgType realm defintions in '" + run.diagnostics.schema +
                                     "'. See FAQ for more details.");
      return 0;
   }
   const MsgTypeRealm msgtypes(msgtype->second);
   FieldRefLookups lookups;
   const MessageContext in{run, messages, numbers, fields, components, shared, msgtypes, lookups};
   unsigned count(0), groups_defined(0);
   for (const XmlElement *el : elements)
      if (load_message(*el, in, groups_defined))
         ++count;
   if (run.settings.verbose)
      *run.reports << groups_defined << " repeating groups defined\n";
   return count;
}

} // namespace ZELK
