/*
 * Collects the text of a usage screen and prints it in one pass. write_usage fills a UsageMan from
 * the option table and a fixed list of examples, then has it written to the given stream. Nothing
 * reaches the stream before write runs, so the description, options and examples have to be added
 * first.
 */
#include "driver/usage_man.hpp"

#include <algorithm>
#include <iomanip>

#include "driver/option_table.hpp"

namespace ZELK {

UsageMan::UsageMan(const std::string &program, const std::string &short_options, const std::string &argument_text,
                   int indent, int option_width)
   : program_(program), argument_text_(argument_text), short_options_(short_options), indent_(indent),
     option_width_(option_width)
{
   // Sorting puts the letters in character order for the bracketed list. It also parts the colons
   // from their letters, so this copy can no longer tell which options take an argument; write
   // just skips the colons.
   std::sort(short_options_.begin(), short_options_.end());
}

bool UsageMan::add_option(char letter, const std::string &option_text, const std::string &help_text)
{
   // The map is keyed by letter, so the help lines come out in letter order whatever the order of
   // the calls.
   return options_.emplace(letter, std::make_pair(option_text, help_text)).second;
}

void UsageMan::add_example(const std::string &example)
{
   std::string expanded;
   for (char c : example)
   {
      if (c == '@')
         expanded.append(static_cast<std::string::size_type>(indent_), ' ');
      else
         expanded += c;
   }
   examples_.push_back(expanded);
}

void UsageMan::write(std::ostream &os) const
{
   if (!description_.empty())
      os << description_ << "\n\n";
   os << "Usage: " << program_ << " [-";
   for (char c : short_options_)
      if (c != ':')
         os << c;
   os << "] " << argument_text_ << '\n';
   const std::string blanks(static_cast<std::string::size_type>(indent_), ' ');
   os << std::left;
   for (const auto &option : options_)
   {
      // The option text is joined into one string first because setw applies to the next output
      // alone. With indent 3 and width 23 the help starts after 3 + 23 + 1 = 27 columns; a longer
      // option text is not cut but pushes its help to the right.
      os << blanks << std::setw(option_width_) << (std::string("-") + option.first + ",--" + option.second.first) << ' '
         << option.second.second << '\n';
   }
   for (const auto &example : examples_)
      os << example << '\n';
}

void write_usage(std::ostream &os)
{
   UsageMan um("zkc", short_options(), "<input xml schema>", 3, 23);
   um.describe("zkc -- compile FIX xml schema");
   // An entry without a letter or with an empty help text gets no line.
   for (const OptionSpec &spec : option_table())
      if (spec.letter && *spec.help)
         um.add_option(spec.letter, std::string(spec.name) + spec.usage_argument, spec.help);
   um.add_example("e.g.");
   um.add_example("@zkc -p Rarera -n TEX dorir.xml");
   um.add_example("@zkc -rp Rarera -n TEX -x ../schema/FIXT11.xml dorir.xml");
   um.add_example("@zkc -p Rarera -n TEX -c client -x ../schema/FIXT11.xml dorir.xml");
   um.add_example("@zkc -p Rarera -n TEX -c client -x ../schema/FIXT11.xml dorir.xml -F \"<field number='9999' "
                  "name='SampleUserField' type='STRING' messages='NewOrderSingle:Y ExecutionReport:Y "
                  "OrderCancelRequest:N' />\"");
   um.write(os);
}

} // namespace ZELK
