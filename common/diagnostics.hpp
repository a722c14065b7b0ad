#pragma once
// Every schema error and warning is written and counted here, so that each
// message has the same form: base name, ":", line, ": error: " or ": warning: ", text.

#include <string>

namespace ZELK {

class XmlElement;

/// base name + ":" + source line of at + ": error: " + text; counts an error.
void error_at(const XmlElement &at, const std::string &text);
/// base name + ":" + source line of at + ": warning: " + text, unless nowarn; counts a warning.
void warning_at(const XmlElement &at, const std::string &text);
/// base name + ":" + line + ": error: " + text; counts an error.
void error_on_line(int line, const std::string &text);
/// source + ":" + line + ": error: " + text, for a text other than the schema (the
/// custom fields of -F are "xfields"); counts an error.
void error_in_source(const std::string &source, int line, const std::string &text);
/// base name + ": error: " + text; counts an error.
void error_in_schema(const std::string &text);
/// base name + ": warning: " + text, unless nowarn; counts a warning.
void warning_in_schema(const std::string &text);
/// text alone (its own form, such as "error: No fields found in x.xml"); counts an error.
void error_line(const std::string &text);
/// text alone, unless nowarn; counts a warning.
void warning_line(const std::string &text);

/// " (" + strerror(errnum) + ")" when errnum is not 0, else empty.
std::string errno_text(int errnum);

} // namespace ZELK
