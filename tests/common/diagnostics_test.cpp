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

// One row of the table: a call of an emitter and what it should leave behind. `emit` gets the
// element even when the emitter has no use for it, so that all rows share one signature.
struct EmitterCase
{
   const char *name;
   std::function<void(Diagnostics &, const XmlElement &)> emit;
   // A capital "S:" stands for the schema's name and its colon; the test puts in the name of the
   // current run.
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
      {"error_at a place",
       [](Diagnostics &d, const XmlElement &) {
          error_at(d, SourcePlace{"other.xml", 12}, "text");
       },
       "other.xml:12: error: text", false},
      {"error_at a place in the schema",
       [](Diagnostics &d, const XmlElement &) {
          error_at(d, SourcePlace{"", 12}, "text");
       },
       "S:12: error: text", false},
      {"warning_at a place",
       [](Diagnostics &d, const XmlElement &) {
          warning_at(d, SourcePlace{"o.xml", 3}, "text");
       },
       "o.xml:3: warning: text", true},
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
            // Names the combination in a failure's output, since the same expectations run for ten
            // rows, two schema names and both settings of nowarn.
            SCOPED_TRACE(std::string(c.name) + " " + schema + (nowarn ? " nowarn" : ""));
            // A new object for each run, so that the counts start from zero.
            Diagnostics diagnostics;
            diagnostics.schema = schema;
            diagnostics.nowarn = nowarn;
            std::ostringstream written_lines;
            diagnostics.sink.stream = &written_lines;
            // Emitted twice to show that each call writes its own line and adds one to the count.
            c.emit(diagnostics, el);
            c.emit(diagnostics, el);
            std::string expected(c.line);
            // Only the 'S' is replaced and the colon stays: "S:57: error: text" becomes
            // "dorir.xml:57: error: text". The loop ends because neither schema name contains "S:"
            // or ends in a capital S; a new name must keep to that.
            for (std::string::size_type at; (at = expected.find("S:")) != std::string::npos;)
               expected.replace(at, 1, schema);
            // With nowarn a warning writes nothing, yet the counts below still expect two: it
            // silences the text and not the counting. Errors are written either way.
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
   // Adds three, and the call without a number adds one, which makes the four expected below.
   errors_written(diagnostics, 3);
   errors_written(diagnostics);
   EXPECT_EQ(written_lines.str(), "");
   EXPECT_EQ(diagnostics.errors, 4u);
   EXPECT_EQ(diagnostics.warnings, 0u);
}

/// An element on the given line (of the flattened text) with the given attributes.
std::unique_ptr<XmlElement> element_on_line(int line, const std::string &attributes)
{
   // The element lands on the wanted line by putting line - 1 newlines before it, so `line` must
   // be at least 1.
   std::istringstream text(std::string(static_cast<std::size_t>(line - 1), '\n') + "<field " + attributes + "/>");
   auto el(std::make_unique<XmlElement>(text, 0, nullptr, 0, 0, nullptr));
   // Checks the helper itself: were the element on another line, the places expected by the
   // callers would fail for a misleading reason.
   EXPECT_EQ(el->GetLineNumber(), line) << attributes;
   return el;
}

// The place the user mends: a source record first, else the file the flattened line comes
// from, at the element's line attribute.
TEST(Diagnostics, PlacesFromSourceRecordsAndTheFlattenedTextsOrigins)
{
   Diagnostics diagnostics;
   diagnostics.schema = "app.xml";
   diagnostics.origins = {{2, "fixt.xml"}, {10, "app.xml"}, {20, "fixt.xml"}};
   // The rows with a source show when its tail counts as a line number. ":413" after a file name
   // does and replaces the line attribute. "C:odd" has no number, ":7" has no file name and
   // "1234567890" is not taken as a line, so these stay whole as the name and the line attribute
   // is used. An empty source counts as none.
   const struct
   {
      int line; // in the flattened text
      // `place` is expected with base names and `full_place` with full_paths set; they differ only
      // where the source has a directory.
      const char *attributes, *place, *full_place;
   } cases[] = {
      {3, "line='57'", "fixt.xml:57", "fixt.xml:57"},
      {9, "line='58'", "fixt.xml:58", "fixt.xml:58"},
      {10, "line='59'", "app.xml:59", "app.xml:59"},
      {25, "line='60'", "fixt.xml:60", "fixt.xml:60"},
      {1, "line='61'", "app.xml:61", "app.xml:61"}, // before the first origin
      {3, "name='X'", "app.xml:3", "app.xml:3"},    // no part of the flattened text (-F)
      {3, "line='62' source='in/FIX50SP2.xml:413'", "FIX50SP2.xml:413", "in/FIX50SP2.xml:413"},
      {12, "line='63' source='in/FIX50SP2.xml'", "FIX50SP2.xml:63", "in/FIX50SP2.xml:63"},
      {12, "line='64' source='C:odd'", "C:odd:64", "C:odd:64"},
      {12, "line='65' source=':7'", ":7:65", ":7:65"},
      {12, "line='66' source='a.xml:1234567890'", "a.xml:1234567890:66", "a.xml:1234567890:66"},
      {12, "line='67' source=''", "app.xml:67", "app.xml:67"},
   };
   for (bool full_paths : {false, true})
      for (const auto &c : cases)
      {
         SCOPED_TRACE(c.attributes);
         // The same object serves both passes; only this setting changes between them.
         diagnostics.full_paths = full_paths;
         const auto el(element_on_line(c.line, c.attributes));
         const SourcePlace place(place_of(diagnostics, *el));
         EXPECT_EQ(place.file + ':' + std::to_string(place.line), full_paths ? c.full_place : c.place);
      }
   // an element of an input schema is in the file it is read from, whatever its line
   diagnostics.full_paths = false;
   const auto input(element_on_line(3, "name='X'"));
   EXPECT_EQ(place_in(diagnostics, *input, "t.xml").file, "t.xml");
   EXPECT_EQ(place_in(diagnostics, *input, "t.xml").line, 3);
   // A source on the root names the schema in place of the path passed in; the element without one
   // falls back to that path. Both are cut to the base name until full_paths is set.
   const auto root(element_on_line(1, "source='/abs/FIX44.xml'"));
   EXPECT_EQ(schema_name(diagnostics, *root, "b/FIX44z.xml"), "FIX44.xml");
   EXPECT_EQ(schema_name(diagnostics, *input, "b/FIX44z.xml"), "FIX44z.xml");
   diagnostics.full_paths = true;
   EXPECT_EQ(schema_name(diagnostics, *root, "b/FIX44z.xml"), "/abs/FIX44.xml");
}

TEST(Diagnostics, ErrnoText)
{
   // No error gives an empty text, and a real one begins with a blank, so the result can be
   // appended to a message as it is.
   EXPECT_EQ(errno_text(0), "");
   EXPECT_EQ(errno_text(ENOENT), " (No such file or directory)");
}

} // namespace
} // namespace ZELK
