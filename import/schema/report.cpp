#include "import/schema/report.hpp"

#include <iostream>

namespace ZELK {

namespace {

void emit(const std::string &line) { std::cerr << line << '\n'; }

std::string located(const std::string &file, int line, const char *severity, const std::string &text)
{
   return file + ':' + std::to_string(line) + ": " + severity + ": " + text;
}

} // namespace

std::string counted(std::size_t count, const char *what)
{
   return std::to_string(count) + ' ' + what + (count == 1 ? "" : "s");
}

void note_at(Report &report, const std::string &file, int line, const std::string &text)
{
   report.notes.push_back(located(file, line, "note", text));
   ++report.changes;
}

void note_in(Report &report, const std::string &file, const std::string &text)
{
   report.notes.push_back(file + ": note: " + text);
   ++report.changes;
}

void error_at(Report &report, const std::string &file, int line, const std::string &text)
{
   emit(located(file, line, "error", text));
   ++report.errors;
}

void error_in(Report &report, const std::string &file, const std::string &text)
{
   emit(file + ": error: " + text);
   ++report.errors;
}

void error_written(Report &report) { ++report.errors; }

void write_count(const Report &report)
{
   if (!report.errors && !report.quiet)
      for (const std::string &note : report.notes)
         emit(note);
   emit(report.errors ? counted(report.errors, "error") : counted(report.changes, "change"));
}

} // namespace ZELK
