#pragma once
// Fields given on the command line (-F) added to the flattened schema in memory:
// each field definition goes into fix/fields, a reference to it into every message
// its `messages` attribute names.

#include <string>

#include "common/run.hpp"

namespace ZELK {

class XmlElement;

/// Injects the custom field text into the tree below root. An unknown message is a
/// warning; a text the reader cannot parse counts the reader's errors.
void inject_custom_fields(Run &run, XmlElement &root, const std::string &xfields);

} // namespace ZELK
