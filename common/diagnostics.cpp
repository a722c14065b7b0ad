/*
 * Turns schema faults into located lines and counts them. A call that names an element first
 * resolves it to a place through place_of(), then to text through located(), and ends in
 * error_line() or warning_line(), which write to the sink and raise the counters in Diagnostics.
 * The schema name and origins must therefore be set before elements are reported, or the places
 * come out wrong.
 */
#include "common/diagnostics.hpp"

#include <algorithm>
#include <cstring>

#include "common/attributes.hpp"
#include "engine/utilities.hpp"
#include "engine/xml_element.hpp"

namespace ZELK {

namespace {

/// The file the flattened text's line comes from; the schema when the first pass noted no
/// origins, or for an element that is no part of the flattened text (a custom field of -F:
/// the first pass gives each of its elements a line attribute).
const std::string &origin_of(const Diagnostics &diagnostics, const XmlElement &el)
{
   static const std::string line_name("line");
   if (diagnostics.origins.empty() || !el.FindAttr(line_name))
      return diagnostics.schema;
   // This is the line in the flattened text, which origins is keyed by, and not source_line(),
   // which prefers the line attribute and so gives a line of the user's file.
   const int line(el.GetLineNumber());
   const auto after(
      std::upper_bound(diagnostics.origins.begin(), diagnostics.origins.end(), line,
                       [](int at, const std::pair<int, std::string> &origin) { return at < origin.first; }));
   // A line ahead of the first origin has no entry before it, and std::prev would step out of the
   // vector.
   return after == diagnostics.origins.begin() ? diagnostics.schema : std::prev(after)->second;
}

std::string located(const Diagnostics &diagnostics, const SourcePlace &place, const char *severity,
                    const std::string &text)
{
   return located_text(place.file.empty() ? diagnostics.schema : place.file, place.line, severity, text);
}

} // namespace

std::string shown_file(const Diagnostics &diagnostics, const std::string &path)
{
   return diagnostics.full_paths ? path : base_name_of_path(path);
}

std::string schema_name(const Diagnostics &diagnostics, const XmlElement &root, const std::string &path)
{
   std::string recorded;
   int line(0);
   return shown_file(diagnostics, source_record(root, recorded, line) ? recorded : path);
}

SourcePlace place_in(const Diagnostics &diagnostics, const XmlElement &el, const std::string &file)
{
   std::string recorded;
   int line(0);
   // A source record wins over the file passed in. Its line may be 0, and then the element's
   // source line stands in while the recorded file stays.
   if (source_record(el, recorded, line))
      return {shown_file(diagnostics, recorded), line != 0 ? line : source_line(el)};
   return {file, source_line(el)};
}

SourcePlace place_of(const Diagnostics &diagnostics, const XmlElement &el)
{
   return place_in(diagnostics, el, origin_of(diagnostics, el));
}

void error_at(Diagnostics &diagnostics, const SourcePlace &place, const std::string &text)
{
   error_line(diagnostics, located(diagnostics, place, "error", text));
}

void warning_at(Diagnostics &diagnostics, const SourcePlace &place, const std::string &text)
{
   warning_line(diagnostics, located(diagnostics, place, "warning", text));
}

void error_at(Diagnostics &diagnostics, const XmlElement &at, const std::string &text)
{
   error_at(diagnostics, place_of(diagnostics, at), text);
}

void warning_at(Diagnostics &diagnostics, const XmlElement &at, const std::string &text)
{
   warning_at(diagnostics, place_of(diagnostics, at), text);
}

void error_in_source(Diagnostics &diagnostics, const std::string &source, int line, const std::string &text)
{
   // The source name is used as given: unlike in located(), an empty one is not replaced by the
   // schema's name.
   error_line(diagnostics, located_text(source, line, "error", text));
}

void error_in_schema(Diagnostics &diagnostics, const std::string &text)
{
   error_line(diagnostics, file_text(diagnostics.schema, "error", text));
}

void warning_in_schema(Diagnostics &diagnostics, const std::string &text)
{
   warning_line(diagnostics, file_text(diagnostics.schema, "warning", text));
}

void error_line(Diagnostics &diagnostics, const std::string &text)
{
   write_line(diagnostics.sink, text);
   ++diagnostics.errors;
}

void warning_line(Diagnostics &diagnostics, const std::string &text)
{
   // nowarn silences the line but not the count, so the total of warnings is the same with and
   // without it.
   if (!diagnostics.nowarn)
      write_line(diagnostics.sink, text);
   ++diagnostics.warnings;
}

void errors_written(Diagnostics &diagnostics, unsigned count) { diagnostics.errors += count; }

std::string errno_text(int errnum)
{
   if (errnum == 0)
      return std::string();
   // The leading blank lets callers append the result directly to a message, as in "cannot open x
   // (No such file or directory)"; for 0 nothing is appended.
   return std::string(" (") + std::strerror(errnum) + ")";
}

} // namespace ZELK
