#pragma once
// The steps that make a schema record of a Repository version, one file each.

#include <string>

namespace ZELK {

struct Report;
struct RepositoryFiles;
struct SchemaRecord;

/// Fields (types read as zkc's, a field named like a message renamed) and their values.
[[nodiscard]] bool read_fields(const RepositoryFiles &files, SchemaRecord &schema, Report &report);

/// Header, trailer, messages and components from their MsgContents rows.
[[nodiscard]] bool read_layout(const RepositoryFiles &files, SchemaRecord &schema, Report &report);

/// A record's child text as an unsigned number; false when absent or not a number.
[[nodiscard]] bool record_number(const std::string *text, unsigned &number);

} // namespace ZELK
