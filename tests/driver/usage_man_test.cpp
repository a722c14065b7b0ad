/*
 * Checks the text of the zkc usage screen, both through `write_usage`, which fills in the real
 * options, and through a small `UsageMan` built by hand. Two tests take the real screen from
 * `screen()`: one splits it with `lines_of` and looks at selected lines by index, the other
 * compares the whole text. The hand-built case covers layout and duplicate rules that the real
 * options do not isolate. Adding, removing or rewording an option means updating the expected
 * text, and a new letter also shifts the line indexes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "driver/usage_man.hpp"

namespace ZELK {
namespace {

// Newlines are dropped and blank lines stay as empty strings, so an index here equals the row on
// the screen. A final newline adds no extra element, and empty text gives an empty vector.
std::vector<std::string> lines_of(const std::string &text)
{
   std::vector<std::string> lines;
   std::istringstream is(text);
   for (std::string line; std::getline(is, line);)
      lines.push_back(line);
   return lines;
}

std::string screen()
{
   std::ostringstream os;
   write_usage(os);
   return os.str();
}

// Options sort with all capitals before the lower-case letters, so -W comes before -b. The rows
// start at index 3, after the title, a blank line and the usage line.
TEST(UsageMan, OptionsInLetterOrderInTwoColumns)
{
   const auto lines = lines_of(screen());
   ASSERT_GT(lines.size(), 4u);
   EXPECT_EQ(lines[0], "zkc -- compile FIX xml schema");
   EXPECT_EQ(lines[1], "");
   EXPECT_EQ(lines[2], "Usage: zkc [-CDFHILNPRSUVWbcdefhikmnopqrstuvxz] <input xml schema>");
   EXPECT_EQ(lines[3], "   -C,--nocheck            do not embed version checking in generated code (default false)");
   // S is the tenth letter in the bracketed list, so its row is 3 + 10 - 1 = 12.
   const std::string s_line = lines[12];
   ASSERT_EQ(s_line.rfind("   -S,--noshared ", 0), 0) << s_line;
   // Three spaces of indent, the 13 characters of "-S,--noshared" and 11 of padding put the help
   // text at offset 27, counted from zero.
   EXPECT_EQ(s_line.find("Treat"), 27u); // column 28
   // The list has 33 letters: x is the 32nd and z the last, so the examples heading follows
   // directly at index 36.
   EXPECT_EQ(lines[3 + 32 - 1].compare(0, 14, "   -x,--fixt <"), 0);
   EXPECT_EQ(lines[3 + 33 - 1].compare(0, 19, "   -z,--if-changed "), 0);
   EXPECT_EQ(lines[3 + 33], "e.g.");
}

// Option b is added before a, yet a must be printed first. The colon in "ab:" must not reach the
// usage line.
TEST(UsageMan, LongOptionTextPushesHelpRight)
{
   UsageMan um("p", "ab:", "<arg>", 2, 8);
   EXPECT_TRUE(um.add_option('b', "a-long-option <x>", "help b"));
   EXPECT_TRUE(um.add_option('a', "aa", "help a"));
   // A letter that is already taken is refused, and the expected text below shows that the first
   // entry, "aa", survives.
   EXPECT_FALSE(um.add_option('a', "other", "replaced?"));
   // Each @ comes out as two spaces, wherever it stands: four before the x and two after it.
   um.add_example("@@x@");
   std::ostringstream os;
   um.write(os);
   // "-a,--aa" is 7 characters, padded to 8 and followed by a space. "-b,--a-long-option <x>" is
   // longer than 8, so it is not cut and only the single space separates it from its help.
   EXPECT_EQ(os.str(), "Usage: p [-ab] <arg>\n"
                       "  -a,--aa  help a\n"
                       "  -b,--a-long-option <x> help b\n"
                       "    x  \n");
   // The caller's stream is still left-adjusted after the write.
   EXPECT_TRUE(os.flags() & std::ios::left);
}

TEST(UsageMan, WholeScreen)
{
   // Adjacent literals join into one string, so a piece without \n continues the same output row:
   // long help is never wrapped on the screen.
   const char *const expected =
      "zkc -- compile FIX xml schema\n"
      "\n"
      "Usage: zkc [-CDFHILNPRSUVWbcdefhikmnopqrstuvxz] <input xml schema>\n"
      "   -C,--nocheck            do not embed version checking in generated code (default false)\n"
      "   -D,--defaulted          do not generate default router bodies. Application must provide all router "
      "definitions (default false)\n"
      "   -F,--xfields            specify additional fields with associated messages (see documentation for "
      "details)\n"
      "   -H,--pch <filename>     use specified precompiled header name for Windows (default none)\n"
      "   -I,--info               print package info, exit\n"
      "   -L,--full-paths         name the schema in diagnostics by its path as given, each on a line of its own "
      "(default base name)\n"
      "   -N,--nounique           do not enforce unique field parsing (default false)\n"
      "   -P,--incpath            prefix system include path with \"zelk\" in generated compilation units "
      "(default yes)\n"
      "   -R,--norealm            do not generate realm constructed field instantiators (default false)\n"
      "   -S,--noshared           Treat every group as unique and expose all static traits. Do not share "
      "metadata in message classes (default shared)\n"
      "   -U,--noconst            Generate non-const Router method declarations (default false, const)\n"
      "   -V,--verbose            be more verbose when processing\n"
      "   -W,--nowarn             suppress warning messages (default false)\n"
      "   -b,--binary             print binary/ABI details, exit\n"
      "   -c,--classes <server|client> generate user session classes (default neither)\n"
      "   -d,--dump               dump 1st pass parsed source xml file, exit\n"
      "   -e,--extension          Generate with .cxx/.hxx extensions (default .cpp/.hpp)\n"
      "   -f,--fields             generate code for all defined fields even if they are not used in any "
      "message (default no)\n"
      "   -h,--help               help, this screen\n"
      "   -i,--ignore             ignore errors, attempt to generate code anyhow (default no)\n"
      "   -k,--keep               retain generated temporaries even if there are errors (.*.tmp)\n"
      "   -m,--per-message        one header per message with its groups, the sources in chunks (default the seven "
      "files)\n"
      "   -n,--namespace <ns>     namespace to place generated code in (default FIXMmvv e.g. FIX4400)\n"
      "   -o,--odir <dir>         output target directory (default ./)\n"
      "   -p,--prefix <prefix>    output filename prefix (default Dorir)\n"
      "   -q,--quiet              do not print the progress lines (default false)\n"
      "   -r,--retain             retain 1st pass code (default delete)\n"
      "   -s,--second             2nd pass only, no precompile (default both)\n"
      "   -t,--tabwidth           tabwidth for generated code (default 3 spaces)\n"
      "   -u,--unused             Report unused fields, requires verbose option (default false)\n"
      "   -v,--version            print version, exit\n"
      "   -x,--fixt <file>        For FIXT hosted transports or for FIX5.0 and above, the input FIXT schema "
      "file\n"
      "   -z,--if-changed         leave an output untouched when only its creation time would change (default "
      "replace)\n"
      "e.g.\n"
      "   zkc -p Rarera -n TEX dorir.xml\n"
      "   zkc -rp Rarera -n TEX -x ../schema/FIXT11.xml dorir.xml\n"
      "   zkc -p Rarera -n TEX -c client -x ../schema/FIXT11.xml dorir.xml\n"
      "   zkc -p Rarera -n TEX -c client -x ../schema/FIXT11.xml dorir.xml -F \"<field number='9999' "
      "name='SampleUserField' type='STRING' messages='NewOrderSingle:Y ExecutionReport:Y OrderCancelRequest:N' "
      "/>\"\n";
   EXPECT_EQ(screen(), expected);
}

} // namespace
} // namespace ZELK
