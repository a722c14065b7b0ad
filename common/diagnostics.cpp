#include "common/diagnostics.hpp"

#include <cstring>

#include "common/attributes.hpp"

namespace ZELK {

namespace {

std::string located(const Diagnostics &diagnostics, int line, const char *severity, const std::string &text)
{
   return located_text(diagnostics.schema, line, severity, text);
}

} // namespace

void error_at(Diagnostics &diagnostics, const XmlElement &at, const std::string &text)
{
   error_on_line(diagnostics, source_line(at), text);
}

void warning_at(Diagnostics &diagnostics, const XmlElement &at, const std::string &text)
{
   warning_line(diagnostics, located(diagnostics, source_line(at), "warning", text));
}

void error_on_line(Diagnostics &diagnostics, int line, const std::string &text)
{
   error_line(diagnostics, located(diagnostics, line, "error", text));
}

void error_in_source(Diagnostics &diagnostics, const std::string &source, int line, const std::string &text)
{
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
   if (!diagnostics.nowarn)
      write_line(diagnostics.sink, text);
   ++diagnostics.warnings;
}

void errors_written(Diagnostics &diagnostics, unsigned count) { diagnostics.errors += count; }

std::string errno_text(int errnum)
{
   if (errnum == 0)
      return std::string();
   return std::string(" (") + std::strerror(errnum) + ")";
}

} // namespace ZELK
