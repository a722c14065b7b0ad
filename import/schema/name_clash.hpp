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

/// The new name of a field that a message has the name of, with the note of the
/// renaming. Empty when the field keeps its name: no message has it, or the new
/// name is taken (a field's or a message's), reported as an error at file:line.
std::string name_beside_message(const std::string &field_name, const std::set<std::string> &field_names,
                                const std::set<std::string> &message_names, const std::string &file, int line,
                                std::string &note, Report &report);

/// Every field of a schema record that a message has the name of renamed, with a
/// note at its definition; an error there when the new name is taken.
void rename_fields_named_like_messages(std::map<unsigned, SchemaField> &fields,
                                       const std::set<std::string> &message_names, Report &report);

} // namespace ZELK
