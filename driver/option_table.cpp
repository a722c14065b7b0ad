/*
 * Builds the option table once from driver/options.def and derives from it the two forms that
 * getopt_long reads and a plain text listing. The table and both getopt forms are function-local
 * statics made at first use, so the references and pointers handed out stay valid between calls.
 */
#include "driver/option_table.hpp"

namespace ZELK {

namespace {

constexpr bool none = false, required = true;
constexpr bool runs = false, exits = true;

} // namespace

const std::vector<OptionSpec> &option_table()
{
   static const std::vector<OptionSpec> table{
#define ZKC_OPTION(letter, name, argument, effect, usage_argument, help)                                               \
   {letter, name, argument, effect, usage_argument, help},
#include "driver/options.def"
#undef ZKC_OPTION
   };
   return table;
}

const std::string &short_options()
{
   // A letter with two long names has two rows; the search adds it once, with the ':' of its first
   // row.
   static const std::string text([] {
      std::string letters;
      for (const OptionSpec &spec : option_table())
         if (spec.letter && letters.find(spec.letter) == std::string::npos)
            letters += std::string(1, spec.letter) + (spec.takes_argument ? ":" : "");
      return letters;
   }());
   return text;
}

const option *long_options()
{
   static const std::vector<option> options([] {
      std::vector<option> all;
      for (const OptionSpec &spec : option_table())
         all.push_back({spec.name, spec.takes_argument ? required_argument : no_argument, nullptr, spec.letter});
      // getopt_long finds the end of the array by this zeroed entry.
      all.push_back({nullptr, 0, nullptr, 0});
      return all;
   }());
   return options.data();
}

void write_option_list(std::ostream &os)
{
   for (const OptionSpec &spec : option_table())
      os << (spec.letter ? std::string(1, spec.letter) : std::string("-")) << ' ' << spec.name << ' '
         << (spec.takes_argument ? "required" : "none") << ' ' << (spec.exits ? "exits" : "runs") << '\n';
}

} // namespace ZELK
