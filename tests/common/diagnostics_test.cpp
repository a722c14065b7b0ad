// The located form of every diagnostic emitter, its count, and what nowarn keeps.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "common/diagnostics.hpp"
#include "engine/xml_element.hpp"

namespace ZELK {
namespace {

struct EmitterCase
{
   const char *name;
   std::function<void(Diagnostics &, const XmlElement &)> emit;
   const char *line; // what the error stream gets, without its newline
   bool is_warning;
};

TEST(Diagnostics, EveryEmitterInItsLocatedFormCounted)
{
   std::istringstream text("\n\n<field name='Side' line='57'/>");
   const XmlElement el(text, 0, nullptr, 0, 0, nullptr);
   const EmitterCase cases[] = {
      {"error_at", [](Diagnostics &d, const XmlElement &at) { error_at(d, at, "text"); }, "S:57: error: text", false},
      {"warning_at", [](Diagnostics &d, const XmlElement &at) { warning_at(d, at, "text"); }, "S:57: warning: text",
       true},
      {"error_on_line", [](Diagnostics &d, const XmlElement &) { error_on_line(d, 12, "text"); }, "S:12: error: text",
       false},
      {"error_in_source", [](Diagnostics &d, const XmlElement &) { error_in_source(d, "xfields", 3, "text"); },
       "xfields:3: error: text", false},
      {"error_in_schema", [](Diagnostics &d, const XmlElement &) { error_in_schema(d, "text"); }, "S: error: text",
       false},
      {"warning_in_schema", [](Diagnostics &d, const XmlElement &) { warning_in_schema(d, "text"); },
       "S: warning: text", true},
      {"error_line", [](Diagnostics &d, const XmlElement &) { error_line(d, "error: text"); }, "error: text", false},
      {"warning_line", [](Diagnostics &d, const XmlElement &) { warning_line(d, "warning: text"); }, "warning: text",
       true},
   };
   // the schema's name is whatever the run gives: its base name, or with -L the path as given
   for (const std::string schema : {"dorir.xml", "schemas/dorir.xml"})
      for (const EmitterCase &c : cases)
         for (bool nowarn : {false, true})
         {
            SCOPED_TRACE(std::string(c.name) + " " + schema + (nowarn ? " nowarn" : ""));
            Diagnostics diagnostics;
            diagnostics.schema = schema;
            diagnostics.nowarn = nowarn;
            std::ostringstream written_lines;
            diagnostics.sink.stream = &written_lines;
            c.emit(diagnostics, el);
            c.emit(diagnostics, el);
            std::string expected(c.line);
            for (std::string::size_type at; (at = expected.find("S:")) != std::string::npos;)
               expected.replace(at, 1, schema);
            const std::string written(c.is_warning && nowarn ? "" : expected + "\n" + expected + "\n");
            EXPECT_EQ(written_lines.str(), written);
            EXPECT_EQ(diagnostics.errors, c.is_warning ? 0u : 2u);
            EXPECT_EQ(diagnostics.warnings, c.is_warning ? 2u : 0u);
         }
}

TEST(Diagnostics, ErrorsWrittenElsewhereAreCountedSilently)
{
   Diagnostics diagnostics;
   std::ostringstream written_lines;
   diagnostics.sink.stream = &written_lines;
   errors_written(diagnostics, 3);
   errors_written(diagnostics);
   EXPECT_EQ(written_lines.str(), "");
   EXPECT_EQ(diagnostics.errors, 4u);
   EXPECT_EQ(diagnostics.warnings, 0u);
}

TEST(Diagnostics, ErrnoText)
{
   EXPECT_EQ(errno_text(0), "");
   EXPECT_EQ(errno_text(ENOENT), " (No such file or directory)");
}

} // namespace
} // namespace ZELK
