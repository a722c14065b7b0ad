/*
 * Collects notes and writes errors for one run, counting both. Errors go to the sink at once,
 * while notes wait in the report until write_count, which therefore belongs at the end of the run.
 */
#include "import/schema/report.hpp"

namespace ZELK {

std::string counted(std::size_t count, const char *what)
{
   // Only 1 is singular, so 0 gives "0 errors"; what must be a word whose plural just adds an s.
   return std::to_string(count) + ' ' + what + (count == 1 ? "" : "s");
}

void note_at(Report &report, const std::string &file, int line, const std::string &text)
{
   report.notes.push_back(located_text(file, line, "note", text));
   ++report.changes;
}

void note_in(Report &report, const std::string &file, const std::string &text)
{
   report.notes.push_back(file_text(file, "note", text));
   ++report.changes;
}

void error_at(Report &report, const std::string &file, int line, const std::string &text)
{
   write_line(report.sink, located_text(file, line, "error", text));
   ++report.errors;
}

void error_in(Report &report, const std::string &file, const std::string &text)
{
   write_line(report.sink, file_text(file, "error", text));
   ++report.errors;
}

// Raises the count without writing a line, so that the run still ends as failed.
void error_written(Report &report) { ++report.errors; }

void write_count(const Report &report)
{
   // After an error the held notes are not written, and quiet does not silence the error count.
   if (report.errors)
   {
      write_line(report.sink, counted(report.errors, "error"));
      return;
   }
   if (report.quiet)
      return; // a build that runs zkc-import prints nothing of a run that went well
   for (const std::string &note : report.notes)
      write_line(report.sink, note);
   write_line(report.sink, counted(report.changes, "change"));
}

} // namespace ZELK
