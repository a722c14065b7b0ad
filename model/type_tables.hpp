#pragma once
// The compiler's vocabulary of field types: schema type names to engine field
// types, field types to the generated class and enumerator names, and the
// characters a generated identifier may hold.

#include <map>
#include <string>
#include <utility>

#include "engine/field_trait.hpp"

namespace ZELK {

/// Schema type name (upper case) to field type; 40 names.
using TypeNameMap = std::map<std::string, FieldTrait::FieldType>;
/// Field type 1 to 35 to (field value class, enumerator name).
using TypeClassMap = std::map<FieldTrait::FieldType, std::pair<std::string, std::string>>;

extern const TypeNameMap TypeNameTable;
extern const TypeClassMap TypeClassTable;
extern const std::string identifier_alphabet;

} // namespace ZELK
