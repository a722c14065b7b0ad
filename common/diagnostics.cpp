#include "common/diagnostics.hpp"

#include <cstring>
#include <iostream>

#include "common/attributes.hpp"
#include "common/settings.hpp"

namespace ZELK {

namespace {

void emit(const std::string &line) { std::cerr << line << '\n'; }

std::string located(int line, const char *severity, const std::string &text)
{
   return settings.base_name + ':' + std::to_string(line) + ": " + severity + ": " + text;
}

std::string located(const XmlElement &at, const char *severity, const std::string &text)
{
   return located(source_line(at), severity, text);
}

} // namespace

void error_at(const XmlElement &at, const std::string &text)
{
   emit(located(at, "error", text));
   ++error_count;
}

void warning_at(const XmlElement &at, const std::string &text)
{
   if (!settings.nowarn)
      emit(located(at, "warning", text));
   ++warning_count;
}

void error_on_line(int line, const std::string &text)
{
   emit(located(line, "error", text));
   ++error_count;
}

void error_in_source(const std::string &source, int line, const std::string &text)
{
   emit(source + ':' + std::to_string(line) + ": error: " + text);
   ++error_count;
}

void error_in_schema(const std::string &text)
{
   emit(settings.base_name + ": error: " + text);
   ++error_count;
}

void warning_in_schema(const std::string &text)
{
   if (!settings.nowarn)
      emit(settings.base_name + ": warning: " + text);
   ++warning_count;
}

void error_line(const std::string &text)
{
   emit(text);
   ++error_count;
}

void warning_line(const std::string &text)
{
   if (!settings.nowarn)
      emit(text);
   ++warning_count;
}

std::string errno_text(int errnum)
{
   if (errnum == 0)
      return std::string();
   return std::string(" (") + std::strerror(errnum) + ")";
}

} // namespace ZELK
