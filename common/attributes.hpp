#pragma once
// Reading schema attributes the way every pass reads them.

#include <string>

namespace ZELK {

class XmlElement;

/// The element's `line` attribute as a base-10 number when present and numeric,
/// else the element's own line: after the first pass, the line in the user's schema.
int source_line(const XmlElement &el);

/// The attribute as a base-10 integer when present (and numeric), else dflt.
int attr_int(const XmlElement &el, const std::string &name, int dflt);

/// When present: true for "true", "yes" or "y" in any letter case, or exactly "1";
/// false for any other value. When absent: dflt.
bool attr_flag(const XmlElement &el, const std::string &name, bool dflt);

/// True when a message's msgcat text makes it an admin message: "admin" in any letter case.
bool is_admin_msgcat(const std::string &msgcat);

/// Removes leading and trailing blanks and tabs in place; a text made only of
/// blanks and tabs (or empty) is left unchanged.
std::string &trim_blanks(std::string &text);

/// Leading white space skipped, an optional sign, then decimal digits up to the
/// first other character. False when no digit can be read or the value does not
/// fit an int.
[[nodiscard]] bool parse_leading_int(const std::string &text, int &value);

/// True when text matches [A-Za-z_][A-Za-z0-9_]*, a C++ keyword included.
bool has_identifier_spelling(const std::string &text);

/// True when text has an identifier's spelling and is not a C++ keyword.
bool is_cpp_identifier(const std::string &text);

} // namespace ZELK
