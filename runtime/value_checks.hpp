// The checks of one field's text: its FIX type's format, and the field's
// permitted values.
#ifndef ZKC_RUNTIME_VALUE_CHECKS_HPP_
#define ZKC_RUNTIME_VALUE_CHECKS_HPP_

#include <zelk/field.hpp>

#include <string_view>

namespace ZELK {
namespace codec {

/// Whether `text` (not empty) is a value of the FIX type `ftype`.
bool well_formed(unsigned ftype, std::string_view text);
/// The FIX type's name: "UTCTimestamp" for ft_UTCTimestamp.
const char *type_name(unsigned ftype);
/// Whether a well-formed `text` is one of the realm's values: in its set, or
/// between its bounds; each value of a multiple value type.
bool permitted(const RealmBase &realm, unsigned ftype, std::string_view text);

} // namespace codec
} // namespace ZELK

#endif
