#pragma once
// The names of the value constants of a field's realm.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/diagnostics.hpp"
#include "model/model.hpp"

namespace ZELK {

/// A realm value as its literal.
std::string printed_value(const RealmObject &value);

/// What else in the schema namespace declares a name, described for a
/// diagnostic ("field 'X' (12)"), or nothing when nothing does.
using NameOwner = std::function<std::optional<std::string>(const std::string &name)>;

/// The suffix of each value constant of the field, in realm order: "lower" for
/// the first and "upper" for every later range bound, otherwise the description
/// with characters outside the identifier alphabet replaced by '_' (the printed
/// value when that is empty). A suffix that repeats an earlier one of the field,
/// or whose constant name something else already declares (when owner is given),
/// gets "_" + its index appended until it is free, with a warning for each step.
std::vector<std::string> value_constant_suffixes(const FieldSpec &field, Diagnostics &diagnostics,
                                                 const NameOwner &owner = nullptr);

} // namespace ZELK
