#pragma once
// The FIX version an input declares (FIX.4.4, FIX.5.0SP2, FIX.5.0SP2_EP247,
// FIX.Latest), and the root of the schema made from it.

#include <string>

namespace ZELK {

struct SchemaRecord;

struct FixVersion
{
   std::string type; // FIX, FIXT
   int major = 0, minor = 0, servicepack = 0;
   int extension_pack = -1; // -1: none named
   bool latest = false;     // FIX.Latest: the current version, 5.0 SP2 and its extension packs
};

/// The version a text names: TYPE.MAJOR.MINOR, optionally SPn, optionally _EPn, or
/// FIX.Latest with an optional _EPn. False when the text names none.
[[nodiscard]] bool parse_fix_version(const std::string &text, FixVersion &version);

/// True when the version is one that was published: FIX 4.0 to 4.4, FIX 5.0, 5.0 SP1
/// and 5.0 SP2 (from 5.0 on with any extension pack), FIX Latest, and FIXT 1.1.
bool is_published_version(const FixVersion &version);

/// The published versions in words for a diagnostic.
extern const char *const published_versions;

/// Sets the record's root from the version: its own type and numbers up to FIX 4.4;
/// FIX 5.0 and later stand on the FIXT 1.1 session layer, which the schema holds
/// (header, trailer and session messages), so zkc reads it as FIXT 1.1 without -x.
void set_schema_root(const FixVersion &version, SchemaRecord &schema);

/// True when the version stands on FIXT 1.1 (FIX 5.0 and later).
bool stands_on_fixt(const FixVersion &version);

/// The version in words for a note: "FIX 5.0 SP2, extension pack 247".
std::string version_in_words(const FixVersion &version);

} // namespace ZELK
