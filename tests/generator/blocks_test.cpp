// Blocks of generated text: each opening paired with its closing, closed in the reverse
// order of opening, once, however the block is handed on.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "generator/blocks.hpp"

using namespace ZELK;

namespace {

// A row of the table: open writes the opening to the stream and returns the Block that owes the
// closing; name only labels a failure.
struct BlockCase
{
   const char *name;
   std::function<Block(std::ostream &)> open;
   const char *opening, *closing;
};

TEST(Blocks, EachOpeningHasItsClosing)
{
   // Two rows differ from the plain pattern: class_body puts the given indent before both braces
   // and ends with a semicolon, where brace_block has neither, and empty_line_at_end writes
   // nothing on opening.
   const BlockCase cases[] = {
      {"guard", [](std::ostream &os) { return include_guard(os, "A.h"); },
       "#ifndef ZELK_412E68_\n#define ZELK_412E68_\n\n", "#endif // ZELK_412E68_\n"},
      {"engine", [](std::ostream &os) { return engine_namespace(os); }, "namespace ZELK {\n", "} // namespace ZELK\n"},
      {"named", [](std::ostream &os) { return named_namespace(os, "FIX4400"); }, "namespace FIX4400 {\n",
       "} // namespace FIX4400\n"},
      {"anonymous", [](std::ostream &os) { return anonymous_namespace(os); }, "namespace {\n", "} // namespace\n"},
      {"class", [](std::ostream &os) { return class_body(os, "   "); }, "   {\n", "   };\n"},
      {"brace", [](std::ostream &os) { return brace_block(os); }, "{\n", "}\n"},
      {"empty line", [](std::ostream &os) { return empty_line_at_end(os); }, "", "\n"},
   };
   for (const BlockCase &c : cases)
   {
      std::ostringstream os;
      {
         // The inner scope sets the block's lifetime. The first comparison runs while it is open,
         // so a late opening or an early closing fails there; leaving the scope writes the closing
         // before the second comparison.
         const Block block(c.open(os));
         EXPECT_EQ(c.opening, os.str()) << c.name;
         os << "<inside>\n";
      }
      EXPECT_EQ(std::string(c.opening) + "<inside>\n" + c.closing, os.str()) << c.name;
   }
}

TEST(Blocks, CloseInnermostFirstAndOnceWhenHandedOn)
{
   std::ostringstream os;
   {
      // Locals are destroyed in reverse order of declaration: body writes "};", then kept closes
      // inner before outer. frame goes last, and if it still held its blocks the two namespace
      // closings would appear twice.
      BlockStack frame;
      frame.push(named_namespace(os, "outer"));
      frame.push(named_namespace(os, "inner"));
      const BlockStack kept(std::move(frame)); // the moved-from stack closes nothing
      const Block body(class_body(os));
      os << "<inside>\n";
   }
   EXPECT_EQ("namespace outer {\nnamespace inner {\n{\n<inside>\n};\n} // namespace inner\n} // namespace outer\n",
             os.str());
}

} // namespace
