#pragma once
// The loaders that fill the model from the flattened schema, and version detection.

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <unordered_map>

#include "common/generation_context.hpp"
#include "common/run.hpp"
#include "model/model.hpp"

namespace ZELK {

/// Every field definition at fix/fields/field with its values; returns the
/// number of field elements accepted. A definition of a type zkc does not know is
/// not loaded: an error when a reference names the field, else a warning.
unsigned load_fields(Run &run, const XmlElement &root, FieldsByNumber &fields);

/// Of the names given, those that a field or group reference names in the header, the
/// trailer, a message or any of their groups: the references the message loader reads.
std::set<std::string> referenced_names(const XmlElement &root, const std::set<std::string> &names);

/// The largest field number the engine's field traits hold.
constexpr unsigned max_field_number = std::numeric_limits<decltype(FieldTrait::field_number)>::max();

/// The number of a field definition from its text (white space, an optional sign, then
/// decimal digits up to the first other character) into number. Empty when it is a field
/// number from 1 to max_field_number, else the error text for the field named name.
std::string read_field_number(const std::string &text, const std::string &name, unsigned &number);

/// Header, trailer and messages with their groups and field references; returns
/// the number of records added (header and trailer included), 0 on failure.
unsigned load_messages(Run &run, const XmlElement &root, MessagesByType &messages, const FieldNumbersByName &numbers,
                       FieldsByNumber &fields, const ComponentsByName &components, SharedGroups &shared);

/// The repeating groups of one record, recursively; returns the number of group
/// records created, nested ones included. The parent name is not used.
/// What the field references sharing one attribute list (every reference the first
/// pass wrote from one schema element) resolve to, looked up once for them all.
struct FieldRefLookups
{
   struct Resolved
   {
      const std::string *name = nullptr;     // null: no name
      const std::string *required = nullptr; // null: no name or no required
      FieldsByNumber::iterator field;        // fields.end(): no such field
      unsigned component_index = 0;
   };
   std::unordered_map<const XmlElement::XmlAttrs *, Resolved> by_attributes;
};

/// The name, required flag, field and component rank of a field or group reference:
/// kept in lookups (when given) for every element with the same attribute list.
FieldRefLookups::Resolved resolve_reference(const XmlElement &el, const FieldNumbersByName &numbers,
                                            FieldsByNumber &fields, const ComponentsByName &components,
                                            FieldRefLookups *lookups);

unsigned load_groups(Run &run, MessageSpec &parent, const std::string &parent_name, const FieldNumbersByName &numbers,
                     FieldsByNumber &fields, const XmlElement::XmlSet &groups, const ComponentsByName &components,
                     SharedGroups &shared, FieldRefLookups *lookups = nullptr);

/// The field references found at path below el, into traits; returns the number added.
unsigned load_field_refs(Run &run, const std::string &path, const XmlElement &el, FieldTraits &traits,
                         const FieldNumbersByName &numbers, FieldsByNumber &fields, const ComponentsByName &components,
                         FieldRefLookups *lookups = nullptr);

/// After a field reference's trait is inserted: BeginString, BodyLength and
/// CheckSum (8, 9, 10) become framing and preamble fields, MsgType (35) a
/// preamble field, and none of them stays mandatory. Other numbers are left alone.
void adjust_framing_flags(FieldTraits &traits, unsigned field_number);

/// Structural hash of a record: its field numbers and nested groups. With
/// noshared, the run's next noshared hash instead.
uint32_t group_hash(Run &run, const MessageSpec &record);
uint32_t hash_mix(uint32_t h, uint32_t v);

/// Fills the version facts of the context from the root `fix` element, and its
/// namespace (the run's -n, else the version tag); 0 on success, -1 on failure
/// (already reported).
[[nodiscard]] int detect_version(const Run &run, const XmlElement &root, GenerationContext &ctx);

} // namespace ZELK
