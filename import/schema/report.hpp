#pragma once
// zkc-import's diagnostics, in zkc's located form: file base name, ":", line,
// ": note: " or ": error: ", text. Every change is a note; the count of
// changes closes a successful run. Errors are written at once; the notes only
// when the run succeeds, since nothing is written otherwise.

#include <cstddef>
#include <string>
#include <vector>

#include "common/diagnostic_sink.hpp"

namespace ZELK {

struct Report
{
   bool quiet = false; // a run without errors writes nothing: its notes and their count are left out
   unsigned changes = 0;
   unsigned errors = 0;
   std::vector<std::string> notes; // the lines of the changes, until the end of the run
   DiagnosticSink sink;            // where the lines go
};

/// "file:line: note: text", kept for the end of the run; counts a change.
void note_at(Report &report, const std::string &file, int line, const std::string &text);
/// "file: note: text" (a whole file), kept for the end of the run; counts a change.
void note_in(Report &report, const std::string &file, const std::string &text);
/// "file:line: error: text"; counts an error.
void error_at(Report &report, const std::string &file, int line, const std::string &text);
/// "file: error: text" (a whole file or the command line); counts an error.
void error_in(Report &report, const std::string &file, const std::string &text);
/// Counts an error whose line something else has written (the XML reader's).
void error_written(Report &report);
/// The count and the word, plural unless the count is 1: "1 change", "3 changes".
std::string counted(std::size_t count, const char *what);
/// The end of the run: without errors, the notes and "N changes" ("1 change"), or nothing
/// when quiet; after any error, "N errors" ("1 error") alone.
void write_count(const Report &report);

} // namespace ZELK
