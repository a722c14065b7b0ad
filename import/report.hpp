#pragma once
// zkc-import's diagnostics, in zkc's located form: file base name, ":", line,
// ": note: " or ": error: ", text. Every change is a note; the count of
// changes closes a successful run.

#include <string>

namespace ZELK {

struct Report
{
   bool quiet = false; // notes are counted, not written
   unsigned changes = 0;
   unsigned errors = 0;
};

/// "file:line: note: text", unless quiet; counts a change.
void note_at(Report &report, const std::string &file, int line, const std::string &text);
/// "file:line: error: text"; counts an error.
void error_at(Report &report, const std::string &file, int line, const std::string &text);
/// "file: error: text" (a whole file or the command line); counts an error.
void error_in(Report &report, const std::string &file, const std::string &text);
/// Counts an error whose line something else has written (the XML reader's).
void error_written(Report &report);
/// The closing line: "N changes" ("1 change"), or "N errors" ("1 error") after any error.
void write_count(const Report &report);

} // namespace ZELK
