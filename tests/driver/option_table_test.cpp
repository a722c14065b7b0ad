// The option table against what is made of it: the parser's short and long
// options, the listing, and the man page, which must describe every option with
// its letter and its argument, under the project's version.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "driver/option_table.hpp"
#include "engine/utilities.hpp"
#include "files_on_disk.hpp"

namespace ZELK {
namespace {

// Two rows may share a letter, as tabsize and tabwidth share t, so only the long names must be
// unique here. The short option string still holds each letter once, and the long options must
// follow the table's order, because both are walked by one index.
TEST(OptionTable, ParserTablesComeFromTheRows)
{
   std::set<std::string> names;
   for (const OptionSpec &spec : option_table())
   {
      EXPECT_TRUE(names.insert(spec.name).second) << spec.name << " twice";
      // A row without a letter can be given only by its long name, so there is nothing to look up
      // in the short string.
      if (!spec.letter)
         continue;
      const auto at(short_options().find(spec.letter));
      ASSERT_NE(at, std::string::npos) << spec.letter;
      EXPECT_EQ(short_options().find(spec.letter, at + 1), std::string::npos) << spec.letter << " twice";
      // When the letter is the string's last character, at + 1 equals its size; compare accepts
      // that position and sees an empty piece, which counts as no argument.
      EXPECT_EQ(short_options().compare(at + 1, 1, ":") == 0, spec.takes_argument) << spec.letter;
   }
   std::size_t count(0);
   for (const option *o = long_options(); o->name; ++o, ++count)
   {
      const OptionSpec &spec(option_table()[count]);
      EXPECT_STREQ(o->name, spec.name);
      EXPECT_EQ(o->has_arg, spec.takes_argument ? required_argument : no_argument) << spec.name;
      EXPECT_EQ(o->val, spec.letter) << spec.name;
   }
   // The walk stops at the entry whose name is null, so a list shorter than the table passes the
   // loop and is caught only here.
   EXPECT_EQ(count, option_table().size());
}

TEST(OptionTable, ListingHasALineForEachLongName)
{
   std::ostringstream os;
   write_option_list(os);
   const std::string listing(os.str());
   EXPECT_NE(listing.find("o odir required runs\n"), std::string::npos) << listing;
   // Searching for both lines as one string also requires them to be adjacent and in this order.
   EXPECT_NE(listing.find("t tabsize required runs\nt tabwidth required runs\n"), std::string::npos) << listing;
   EXPECT_NE(listing.find("h help none exits\n"), std::string::npos) << listing;
   EXPECT_NE(listing.find("- list-options none exits\n"), std::string::npos) << listing;
   EXPECT_EQ(static_cast<std::size_t>(std::count(listing.begin(), listing.end(), '\n')), option_table().size());
}

/// What one paragraph heading of the man page's OPTIONS section says of an option.
struct Documented
{
   // Stays 0 when a heading gives no letter, which equals the letter of a table row that has none.
   char letter = 0;
   bool takes_argument = false;
};

/// Each long name that a heading of the OPTIONS section names, with the letter
/// and whether the heading gives an argument (.BI) or none (.B, .BR).
std::map<std::string, Documented> documented_options(const std::string &page)
{
   std::map<std::string, Documented> options;
   std::istringstream in(page);
   bool in_options(false), heading(false);
   // The page writes a hyphen as \-, so \-\-list\-options yields list\-options. The letter must
   // stand between blanks, quotes or line ends; in \-\-odir no letter follows the first \-, and
   // the second has no blank before it.
   const std::regex long_name(R"(\\-\\-((?:[a-z]|\\-)+))"), letter(R"((?:^|[ "])\\-([A-Za-z])(?:[ "]|$))");
   for (std::string line; std::getline(in, line);)
   {
      if (line.rfind(".SH ", 0) == 0)
         in_options = line == ".SH OPTIONS";
      if (!in_options)
         continue;
      if (line.rfind(".TP", 0) == 0)
      {
         heading = true;
         continue;
      }
      if (!heading)
         continue;
      // Only the line right after .TP is a heading, so options mentioned in the paragraph's text
      // are not collected.
      heading = false;
      Documented documented;
      documented.takes_argument = line.rfind(".BI ", 0) == 0;
      std::smatch match;
      if (std::regex_search(line, match, letter))
         documented.letter = match[1].str()[0];
      // A heading with several long names gives each of them the same letter and argument flag.
      for (std::sregex_iterator at(line.begin(), line.end(), long_name), end; at != end; ++at)
         options[std::regex_replace((*at)[1].str(), std::regex(R"(\\-)"), "-")] = documented;
   }
   return options;
}

TEST(OptionTable, TheManPageDescribesEveryOptionWithItsArgument)
{
   const std::map<std::string, Documented> documented(
      documented_options(zkctest::read_file(std::string(ZKC_SOURCE_DIR) + "/doc/zkc.1")));
   ASSERT_GT(documented.size(), 20u);
   std::set<std::string> in_table;
   for (const OptionSpec &spec : option_table())
   {
      in_table.insert(spec.name);
      const auto found(documented.find(spec.name));
      if (found == documented.end())
      {
         ADD_FAILURE() << "zkc.1 has no paragraph for --" << spec.name;
         continue;
      }
      EXPECT_EQ(found->second.letter, spec.letter) << "--" << spec.name;
      EXPECT_EQ(found->second.takes_argument, spec.takes_argument) << "--" << spec.name;
   }
   // The reverse check: a name left in the page after its row is removed from the table fails
   // here.
   for (const auto &entry : documented)
      EXPECT_TRUE(in_table.count(entry.first)) << "zkc.1 describes --" << entry.first << ", which zkc does not have";
}

TEST(OptionTable, TheManPagesNameTheProjectsVersion)
{
   for (const char *page : {"zkc.1", "zkc-import.1"})
   {
      const std::string text(zkctest::read_file(std::string(ZKC_SOURCE_DIR) + "/doc/" + page));
      const std::string title(text.substr(0, text.find('\n')));
      // The closing quote is part of the search, so version 1.2 is not found in a title that says
      // 1.20.
      EXPECT_NE(title.find(std::string(" \"zkc ") + zkc_version() + "\" "), std::string::npos) << page << ": " << title;
   }
}

} // namespace
} // namespace ZELK
