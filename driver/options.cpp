/*
 * Turns the command line into the run's settings: one getopt_long loop, fed by the tables of
 * option_table.hpp, acts on each option as it comes. An option that only prints returns 0 at once,
 * so the options after it are not looked at, and a refused value returns 1 after the usage screen.
 * When the options run out, run_continues goes back and optind is left at the first other
 * argument, for the caller to take.
 */
#include "driver/options.hpp"

#include <getopt.h>

#include <iostream>

#include "common/attributes.hpp"
#include "driver/option_table.hpp"
#include "driver/usage_man.hpp"
#include "engine/utilities.hpp"

namespace ZELK {

namespace {

// Always gives 1, the exit status, so that a case can report a value and leave in one return
// statement.
int bad_value(const std::string &line)
{
   std::cerr << line << '\n';
   write_usage(std::cerr);
   return 1;
}

/// Digits only, 0 to 100.
bool parse_tabsize(const std::string &text, unsigned &value)
{
   // Three characters at most keep the sum at 999 or below, so it cannot overflow; "007" passes as
   // 7, while "0007" is refused for its length.
   if (text.empty() || text.size() > 3)
      return false;
   unsigned result = 0;
   for (char c : text)
   {
      if (c < '0' || c > '9')
         return false;
      // For "42" the result goes 0, 4, then 4 * 10 + 2 = 42.
      result = result * 10 + static_cast<unsigned>(c - '0');
   }
   if (result > 100)
      return false;
   // Written only once the whole text has passed, so a refused one leaves the setting as it was.
   value = result;
   return true;
}

} // namespace

int parse_options(int argc, char **argv, Run &run)
{
   Settings &settings(run.settings);
   optind = 0; // glibc: 0 starts the parser afresh, for a program that runs zkc more than once
   int letter, index(0);
   while ((letter = getopt_long(argc, argv, short_options().c_str(), long_options(), &index)) != -1)
   {
      // optarg is null for an option without an argument, and a std::string must not be made from
      // a null pointer.
      const std::string value = optarg ? optarg : "";
      switch (letter)
      {
      // Any long name without a letter arrives here as 0: a second one would have to be told apart
      // by index, its row in the table.
      case 0: // --list-options, the one option with a long name alone
         write_option_list(std::cout);
         return 0;
      case 'h': write_usage(std::cerr); return 0;
      case 'v': std::cout << "zkc for " << Session::copyright_string() << '\n'; return 0;
      case 'I':
         for (const auto &entry : package_info())
            std::cout << entry.first << ": " << entry.second << '\n';
         return 0;
      case 'b': std::cout << "GCC not used. No information available." << '\n'; return 0;
      case 'V': settings.verbose = true; break;
      case 'q': settings.quiet = true; break;
      case 'N': settings.nounique = true; break;
      case 'R': settings.norealm = true; break;
      // The one flag that switches a setting off instead of on.
      case 'P': settings.incpath = false; break;
      case 'W': run.diagnostics.nowarn = true; break;
      case 'o':
         if (value.empty())
            return bad_value("Error: '' is not a valid output directory");
         settings.odir = value;
         CheckAddTrailingSlash(settings.odir);
         break;
      case 'd': settings.dump = true; break;
      case 'e': settings.extension = 1; break;
      case 'i': settings.ignore = true; break;
      case 'C': settings.nocheck = true; break;
      case 'U': settings.noconst = true; break;
      case 'u': settings.unused = true; break;
      case 'f': settings.fields = true; break;
      case 'F': settings.xfields = value; break;
      case 'k': settings.keep = true; break;
      case 'r': settings.retain = true; break;
      case 'c': settings.classes = value; break;
      case 'H': settings.pch = value; break;
      case 's': settings.second = true; break;
      case 'D': settings.defaulted = true; break;
      case 'S': settings.noshared = true; break;
      case 'p':
         // every use of the prefix is followed by '_' (Dorir_Router, Dorir_types.hpp): a
         // keyword makes a name as well as any other word
         if (!value.empty() && !has_identifier_spelling(value))
            return bad_value("Error: '" + value + "' is not a valid prefix");
         // An empty value gets here too and sets an empty prefix, undoing an earlier -p.
         settings.prefix = value;
         break;
      case 'n':
         if (!is_cpp_identifier(value))
            return bad_value("Error: '" + value + "' is not a valid namespace");
         settings.namespace_name = value;
         break;
      case 't':
         if (!parse_tabsize(value, settings.tabsize))
            return bad_value("Error: invalid tabsize '" + value + "'");
         break;
      case 'x': settings.fixt = value; break;
      case 'L': run.diagnostics.full_paths = true; break;
      case 'z': settings.if_changed = true; break;
      case 'm': settings.per_message = true; break;
      default: // getopt_long has said what is wrong
         return 1;
      }
   }
   return run_continues;
}

} // namespace ZELK
