#pragma once
// The in-memory schema model of the second pass: fields with their realms,
// messages and repeating groups with their traits, and the keyed containers
// that tie them together.

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "common/component_index.hpp"
#include "common/source_place.hpp"
#include "engine/field_trait.hpp"
#include "engine/xml_element.hpp"

namespace ZELK {

using FieldType = FieldTrait::FieldType;

// ---------------------------------------------------------------------------------------
// Realm values: one object holds one permitted value of a field.

class RealmObject
{
public:
   explicit RealmObject(bool is_range_bound) : range_bound(is_range_bound) {}
   /// True when the value of a orders strictly before the value of b (both of this class).
   virtual bool less(const RealmObject *a, const RealmObject *b) const = 0;
   /// Writes the value as a C++ literal.
   virtual std::ostream &print(std::ostream &os) const = 0;
   /// The text that print writes.
   virtual std::string literal() const;
   virtual ~RealmObject() = default;

   bool range_bound;
};

inline std::ostream &operator<<(std::ostream &os, const RealmObject &what) { return what.print(os); }

template <typename T>
class TypedRealm : public RealmObject
{
public:
   TypedRealm(const T &val, bool is_range_bound) : RealmObject(is_range_bound), value(val) {}
   bool less(const RealmObject *a, const RealmObject *b) const override
   {
      return static_cast<const TypedRealm *>(a)->value < static_cast<const TypedRealm *>(b)->value;
   }
   std::ostream &print(std::ostream &os) const override { return os << value; }
   std::string literal() const override
   {
      if constexpr (std::is_same_v<T, int>)
         return std::to_string(value); // as a stream prints it
      else
         return RealmObject::literal();
   }
   ~TypedRealm() override = default;

   T value;
};

/// A string value, printed as a double-quoted C++ literal that denotes exactly its bytes.
class StringRealm : public TypedRealm<std::string>
{
public:
   using TypedRealm<std::string>::TypedRealm;
   std::ostream &print(std::ostream &os) const override;
   std::string literal() const override;
   ~StringRealm() override = default;
};

/// A character value, printed as a single-quoted C++ literal.
class CharRealm : public TypedRealm<char>
{
public:
   using TypedRealm<char>::TypedRealm;
   std::ostream &print(std::ostream &os) const override;
   std::string literal() const override;
   ~CharRealm() override = default;
};

struct RealmLess
{
   bool operator()(const RealmObject *a, const RealmObject *b) const { return a->less(a, b); }
};

/// The permitted values of one field, in ascending value order, each with its
/// description. Owns its key objects.
class RealmValues : public std::map<RealmObject *, std::string, RealmLess>
{
public:
   RealmValues() = default;
   RealmValues(const RealmValues &) = delete;
   RealmValues &operator=(const RealmValues &) = delete;
   ~RealmValues();

   /// Inserts the value unless an equal one is present (or it is null); a rejected object is deleted.
   bool add(RealmObject *value, const std::string &description);
};

/// A new realm object for the text, owned by the caller, or null for a type
/// without realm values. Integer and floating texts are converted with std::stoi
/// and std::stod, whose std::invalid_argument and std::out_of_range pass to the caller;
/// a floating text that is not a finite number (nan, inf) throws std::invalid_argument.
RealmObject *create_realm_object(const std::string &text, FieldType field_type, bool range_bound);

// ---------------------------------------------------------------------------------------

struct FieldSpec
{
   enum RealmKind
   {
      dt_range,
      dt_set
   };

   FieldSpec(const std::string &field_name, FieldType type) : name(field_name), field_type(type) {}
   FieldSpec(FieldSpec &&) = default;
   FieldSpec &operator=(FieldSpec &&) = default;
   virtual ~FieldSpec() = default;

   void set_used() { used = true; }

   std::string name;
   std::string description;
   std::string comment;
   FieldType field_type;
   RealmKind realm_kind = dt_set;
   uint32_t realm_index = 0;
   std::unique_ptr<RealmValues> realm; // the field owns its realm; a FieldSpec is moved, never shared
   bool used = false;
   SourcePlace place; // of its (first) definition, for diagnostics
};

struct MessageSpec;
using GroupsByNumber = std::map<unsigned, MessageSpec>;

/// A message, the header, the trailer, a repeating group or a shared group definition.
struct MessageSpec
{
   MessageSpec(const std::string &record_name, bool admin) : name(record_name), is_admin(admin) {}
   MessageSpec(const MessageSpec &) = default; // deep: traits array, nested groups, strings
   MessageSpec &operator=(const MessageSpec &) = default;
   virtual ~MessageSpec() = default;

   FieldTraits fields{30};
   GroupsByNumber groups;
   uint32_t share_count = 0;
   uint32_t hash = 0;
   /// On a definition in SharedGroups once numbered by the compile pass: its 1-based
   /// rank by ascending hash among the definitions of its group number; 0 elsewhere.
   uint32_t variant = 0;
   std::string name;
   std::string comment;
   bool is_admin;
   SourcePlace place; // of its element, for diagnostics
};

using FieldsByNumber = std::map<unsigned, FieldSpec>;
/// Only ever looked up, once for every field reference of the schema, so hashed.
using FieldNumbersByName = std::unordered_map<std::string, unsigned>;
using ComponentElements = XmlElement::XmlSet;
using MessagesByType = std::map<std::string, MessageSpec>;
/// For each group count field number, every distinct definition keyed by its hash.
using SharedGroups = std::map<unsigned, std::map<uint32_t, MessageSpec>>;

/// Everything one compile pass loads, owned by that pass.
struct SchemaModel
{
   FieldsByNumber fields;
   FieldNumbersByName numbers_by_name;
   ComponentElements component_elements;
   ComponentsByName components;
   MessagesByType messages;
   SharedGroups shared_groups;
   unsigned loaded_fields = 0;
   unsigned loaded_messages = 0;
};

} // namespace ZELK
