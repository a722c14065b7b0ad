#pragma once
// A SchemaRecord written as a dictionary in zkc's format.

#include <string>

namespace ZELK {

struct SchemaRecord;

/// The whole schema: root, header, messages, trailer, components, fields.
std::string write_schema(const SchemaRecord &schema);

/// The text as an attribute value between single quotes.
std::string quoted_attribute(const std::string &text);

} // namespace ZELK
