#pragma once
// Where the diagnostics of a run go, and the one place their form is made: the
// located "file:line: error: text" (or warning, note), and "file: error: text" for
// a whole file. zkc's Diagnostics and zkc-import's Report each write through one;
// a test hands it a stream of its own.

#include <iostream>
#include <string>

namespace ZELK {

struct DiagnosticSink
{
   std::ostream *stream = &std::cerr;
};

/// file + ":" + line + ": " + severity + ": " + text.
std::string located_text(const std::string &file, int line, const char *severity, const std::string &text);

/// file + ": " + severity + ": " + text, for a whole file.
std::string file_text(const std::string &file, const char *severity, const std::string &text);

/// The line and its newline, on the sink's stream.
void write_line(const DiagnosticSink &sink, const std::string &line);

} // namespace ZELK
