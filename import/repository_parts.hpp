#pragma once
// The steps that make a RepositorySchema, one file each.

#include <string>

namespace ZELK {

struct Report;
struct RepositoryFile;
struct RepositoryFiles;
struct RepositorySchema;

/// The root's type and numbers from a version text: FIX.4.4 gives FIX 4.4; FIX 5.0
/// and later (FIX.5.0SP2) stand on the FIXT.1.1 session layer, whose header and
/// session messages the schema holds, so zkc reads it as FIXT 1.1 without -x.
bool read_version(const RepositoryFile &fields, RepositorySchema &schema, Report &report);

/// Fields (types read as zkc's, a field named like a message renamed) and their values.
bool read_fields(const RepositoryFiles &files, RepositorySchema &schema, Report &report);

/// Header, trailer, messages and components from their MsgContents rows.
bool read_layout(const RepositoryFiles &files, RepositorySchema &schema, Report &report);

/// A record's child text as an unsigned number; false when absent or not a number.
bool record_number(const std::string *text, unsigned &number);

} // namespace ZELK
