/*
 * Puts together the text of diagnostics and writes finished lines; the two text functions return
 * strings without a newline, which write_line() adds.
 */
#include "common/diagnostic_sink.hpp"

namespace ZELK {

std::string located_text(const std::string &file, int line, const char *severity, const std::string &text)
{
   return file + ':' + std::to_string(line) + ": " + severity + ": " + text;
}

std::string file_text(const std::string &file, const char *severity, const std::string &text)
{
   return file + ": " + severity + ": " + text;
}

void write_line(const DiagnosticSink &sink, const std::string &line) { *sink.stream << line << '\n'; }

} // namespace ZELK
