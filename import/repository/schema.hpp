#pragma once
// One Repository version made into a schema record.

namespace ZELK {

struct Report;
struct RepositoryFiles;
struct SchemaRecord;

/// The schema the files describe; false, with the errors reported, when they
/// cannot make one.
[[nodiscard]] bool build_repository_schema(const RepositoryFiles &files, SchemaRecord &schema, Report &report);

} // namespace ZELK
