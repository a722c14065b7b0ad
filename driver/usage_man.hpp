#pragma once
// The usage screen: options with their help texts in two columns, and examples.

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace ZELK {

class UsageMan
{
public:
   UsageMan(const std::string &program, const std::string &short_options, const std::string &argument_text, int indent,
            int option_width);
   virtual ~UsageMan() = default;

   void describe(const std::string &text) { description_ = text; }
   /// False, and no change, when the letter is already present.
   bool add_option(char letter, const std::string &option_text, const std::string &help_text);
   /// Every '@' of the line becomes indent blanks.
   void add_example(const std::string &example);
   /// Leaves the stream with left adjustment set.
   void write(std::ostream &os) const;

private:
   std::string program_;
   std::string argument_text_;
   std::string short_options_;
   std::string description_;
   std::map<char, std::pair<const std::string, const std::string>> options_;
   std::vector<std::string> examples_;
   int indent_;
   int option_width_;
};

/// zkc's usage screen, written to os: every option of the table that has a help text.
void write_usage(std::ostream &os);

} // namespace ZELK
