#pragma once
// The descriptions of values made from symbolic names, in the style of the
// dictionaries, so that the constants zkc names after them match.

#include <map>
#include <string>
#include <vector>

namespace ZELK {

struct SchemaValue;

/// A symbolic name in capitals with '_' between its words: BuyMinus -> BUY_MINUS,
/// GTCOrder -> GTC_ORDER, Day1 -> DAY1.
std::string constant_style(const std::string &symbolic_name);

/// A value's description: YES and NO for the values Y and N of a BOOLEAN field (the
/// type a type_key), else the symbolic name in constant style; the value itself
/// when it has no symbolic name.
std::string enum_description(const std::string &type, const std::string &value, const std::string &symbolic_name);

/// True when a field's values (their enum texts) are exactly Y and N, whatever its
/// type: the published dictionaries describe them YES and NO.
bool are_yes_and_no(const std::vector<std::string> &values);

/// "YES" for Y, "NO" for N.
std::string yes_or_no(const std::string &value);

/// Every field's values that are exactly Y and N described YES and NO.
void describe_yes_and_no(std::map<unsigned, std::vector<SchemaValue>> &values);

} // namespace ZELK
