#pragma once
// A RepositorySchema written as a dictionary in zkc's format.

#include <string>

namespace ZELK {

struct RepositorySchema;

/// The whole schema: root, header, messages, trailer, components, fields.
std::string write_schema(const RepositorySchema &schema);

/// The text as an attribute value between single quotes.
std::string quoted_attribute(const std::string &text);

} // namespace ZELK
