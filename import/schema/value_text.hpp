#pragma once
// Whether the text of a field's value is one that zkc reads for the field's type
// as it is written: an integer, a decimal number or one character where the
// type asks for one, so that a value is never cut to what converts of it.

#include <string>

namespace ZELK {

/// What is wrong with the value text for a field of the type (one of zkc's
/// names): "is no integer" and the like; empty when nothing is.
std::string value_text_fault(const std::string &type, const std::string &text);

} // namespace ZELK
