#pragma once
// An Orchestra repository file, with the session layer of another merged in,
// made into a schema record.

#include <string>

namespace ZELK {

class XmlElement;
struct Report;
struct SchemaRecord;

struct OrchestraOptions
{
   std::string scenario;     // the messages' scenario; empty: base
   std::string base_version; // the FIX version, when the file's own names none
};

/// One Orchestra document: its repository element and its name as diagnostics show it.
struct OrchestraDocument
{
   const XmlElement *root = nullptr;
   std::string name;
};

/// The schema of the input, with the session file's parts merged in when
/// session.root is set; false, with the errors reported, when it cannot be made.
[[nodiscard]] bool build_orchestra_schema(const OrchestraDocument &input, const OrchestraDocument &session,
                                          const OrchestraOptions &options, SchemaRecord &schema, Report &report);

} // namespace ZELK
