#pragma once
// The names of the value constants of a field's realm.

#include <string>
#include <vector>

#include "model/model.hpp"

namespace ZELK {

/// A realm value as its literal.
std::string printed_value(const RealmObject &value);

/// The suffix of each value constant of the field, in realm order: "lower" for
/// the first and "upper" for every later range bound, otherwise the description
/// with characters outside the identifier alphabet replaced by '_' (the printed
/// value when that is empty). A suffix that repeats an earlier one of the field
/// gets "_" + its index appended until it is unique, with a warning for each step.
std::vector<std::string> value_constant_suffixes(const FieldSpec &field);

} // namespace ZELK
