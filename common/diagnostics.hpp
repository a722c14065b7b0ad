#pragma once
// Every schema error and warning of a run is written and counted here, so that each
// message has the same form: the schema's name, ":", line, ": error: " or
// ": warning: ", text, on the run's sink. A run hands its diagnostics to every pass.

#include <string>

#include "common/diagnostic_sink.hpp"

namespace ZELK {

class XmlElement;

struct Diagnostics
{
   std::string schema;  // the schema's name in every message: its base name, or its path (-L)
   bool nowarn = false; // warnings are counted, not written
   unsigned errors = 0;
   unsigned warnings = 0;
   DiagnosticSink sink; // where the lines go
};

/// schema + ":" + source line of at + ": error: " + text; counts an error.
void error_at(Diagnostics &diagnostics, const XmlElement &at, const std::string &text);
/// schema + ":" + source line of at + ": warning: " + text, unless nowarn; counts a warning.
void warning_at(Diagnostics &diagnostics, const XmlElement &at, const std::string &text);
/// schema + ":" + line + ": error: " + text; counts an error.
void error_on_line(Diagnostics &diagnostics, int line, const std::string &text);
/// source + ":" + line + ": error: " + text, for a text other than the schema (the
/// custom fields of -F are "xfields"); counts an error.
void error_in_source(Diagnostics &diagnostics, const std::string &source, int line, const std::string &text);
/// schema + ": error: " + text; counts an error.
void error_in_schema(Diagnostics &diagnostics, const std::string &text);
/// schema + ": warning: " + text, unless nowarn; counts a warning.
void warning_in_schema(Diagnostics &diagnostics, const std::string &text);
/// text alone (its own form, such as "error: No fields found in x.xml"); counts an error.
void error_line(Diagnostics &diagnostics, const std::string &text);
/// text alone, unless nowarn; counts a warning.
void warning_line(Diagnostics &diagnostics, const std::string &text);
/// Counts errors that were written elsewhere (by the XML reader, or a failed write).
void errors_written(Diagnostics &diagnostics, unsigned count = 1);

/// " (" + strerror(errnum) + ")" when errnum is not 0, else empty.
std::string errno_text(int errnum);

} // namespace ZELK
