#pragma once
// The steps that make a schema record of Orchestra parts, one file each.

#include <set>
#include <string>
#include <vector>

namespace ZELK {

struct OrchestraMessage;
struct OrchestraParts;
struct Report;
struct SchemaRecord;

/// Fields with their types as zkc reads them and their codeSets' values; a field
/// named like one of the messages renamed.
[[nodiscard]] bool build_orchestra_fields(const OrchestraParts &parts, const std::set<std::string> &message_names,
                                          SchemaRecord &schema, Report &report);

/// Header and trailer (the components StandardHeader and StandardTrailer), the
/// other components, the groups (each a component holding a group named after
/// its count field) and the messages given, their refs followed by id and scenario.
[[nodiscard]] bool build_orchestra_layout(const OrchestraParts &parts,
                                          const std::vector<const OrchestraMessage *> &messages, SchemaRecord &schema,
                                          Report &report);

} // namespace ZELK
