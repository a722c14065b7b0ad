#pragma once
// Every schema error and warning of a run is written and counted here, so that each
// message has the same form: the file's name, ":", line, ": error: " or ": warning: ",
// text, on the run's sink. The file is the one the user mends: the schema, the
// transport schema for what comes from it, or what a source record names (an element
// of a schema that zkc-import made stands at a line of the file it was made from). A
// run hands its diagnostics to every pass.

#include <string>
#include <utility>
#include <vector>

#include "common/diagnostic_sink.hpp"
#include "common/source_place.hpp"

namespace ZELK {

class XmlElement;

struct Diagnostics
{
   std::string schema;      // the schema's name in every message: its base name, or its path (-L)
   std::string transport;   // the transport schema's name (-x), likewise
   bool nowarn = false;     // warnings are counted, not written
   bool full_paths = false; // files are named by their paths as given, not their base names (-L)
   unsigned errors = 0;
   unsigned warnings = 0;
   DiagnosticSink sink; // where the lines go
   /// The parts of the flattened text that come from the transport schema and from the schema,
   /// as the first pass writes them: from each first line on, the name of the file. None: all
   /// of it is the schema's.
   std::vector<std::pair<int, std::string>> origins;
};

/// How messages name the file at path: the path as given with full_paths, else its base name.
std::string shown_file(const Diagnostics &diagnostics, const std::string &path);

/// The name messages give a schema read from path: what its root's source record names,
/// else the file itself.
std::string schema_name(const Diagnostics &diagnostics, const XmlElement &root, const std::string &path);

/// Where the user finds an element of the flattened schema (or of a schema read without the
/// first pass): its source record, else the file that part of the flattened text comes from,
/// at the element's source line.
SourcePlace place_of(const Diagnostics &diagnostics, const XmlElement &el);

/// Where the user finds an element of an input schema named file: its source record, else
/// that file at the element's source line.
SourcePlace place_in(const Diagnostics &diagnostics, const XmlElement &el, const std::string &file);

/// place + ": error: " + text; counts an error. A place without a file is in the schema.
void error_at(Diagnostics &diagnostics, const SourcePlace &place, const std::string &text);
/// place + ": warning: " + text, unless nowarn; counts a warning.
void warning_at(Diagnostics &diagnostics, const SourcePlace &place, const std::string &text);
/// The same at the place of an element of the flattened schema.
void error_at(Diagnostics &diagnostics, const XmlElement &at, const std::string &text);
void warning_at(Diagnostics &diagnostics, const XmlElement &at, const std::string &text);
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
