#pragma once
// zkc refuses a field and a message of one name: such a field takes a suffix.

#include <map>
#include <set>
#include <string>

namespace ZELK {

struct Report;
struct SchemaField;

/// The name a field takes when a message has its own: name + "Field".
std::string field_name_beside_message(const std::string &name);

/// True when the field must be renamed: a message has its name.
bool clashes_with_message(const std::string &field_name, const std::set<std::string> &message_names);

/// True when the new name of a clashing field is free: neither a field's nor a message's.
bool rename_is_free(const std::string &field_name, const std::set<std::string> &field_names,
                    const std::set<std::string> &message_names);

/// Every field of a schema record that a message has the name of renamed, with a
/// note at its definition; an error there when the new name is taken.
void rename_fields_named_like_messages(std::map<unsigned, SchemaField> &fields,
                                       const std::set<std::string> &message_names, Report &report);

} // namespace ZELK
