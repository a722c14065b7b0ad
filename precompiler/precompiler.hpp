#pragma once
// The first pass: the schema with every component reference expanded in place,
// each element carrying its line in the user's schema, optionally merged with a
// transport schema, written as one flattened XML file. Run by the driver (and the fuzz targets); its
// pieces are declared in precompiler/expansion.hpp, which only the first pass includes.

#include <cstdint>
#include <ostream>

#include "common/diagnostics.hpp"
#include "engine/xml_element.hpp"
#include "engine/xml_tree_builder.hpp"

namespace ZELK {

// Each writer, given a tree builder, also builds the tree that reading its text back
// gives, element by element as it writes them. Each is given the size of its input in
// bytes (the schema, plus the transport schema when there is one), which sets the
// expansion bound; 0 leaves the bound at its activation size.

/// One schema; returns 0, or 1 when the expansion bound stopped it (reported and counted):
/// a runaway expansion may not grow the text beyond a fixed multiple of the input.
[[nodiscard]] int write_flattened_schema(const XmlElement &root, std::ostream &os, Diagnostics &diagnostics,
                                         XmlTreeBuilder *tree = nullptr, std::uint64_t input_size = 0);

/// The transport schema's root, header, trailer and messages, then the application's
/// messages, the merged fields and the application's components; returns 0, or 1 when
/// the expansion bound stopped it.
[[nodiscard]] int write_flattened_schema_with_transport(const XmlElement &fixt_root, const XmlElement &root,
                                                        std::ostream &os, bool nounique, Diagnostics &diagnostics,
                                                        XmlTreeBuilder *tree = nullptr, std::uint64_t input_size = 0);

} // namespace ZELK
