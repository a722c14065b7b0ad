#pragma once
// The descriptions of values made from the Repository's symbolic names, in the
// style of the dictionaries, so that the constants zkc names after them match.

#include <string>

namespace ZELK {

/// A symbolic name in capitals with '_' between its words: BuyMinus -> BUY_MINUS,
/// GTCOrder -> GTC_ORDER, Day1 -> DAY1.
std::string constant_style(const std::string &symbolic_name);

/// A value's description: YES and NO for the values Y and N of a BOOLEAN field (the
/// type a type_key), else the symbolic name in constant style; the value itself
/// when it has no symbolic name.
std::string enum_description(const std::string &type, const std::string &value, const std::string &symbolic_name);

} // namespace ZELK
