/*
 * Turns symbolic names into value descriptions in capitals with underscores, and gives Y and N the
 * words YES and NO. constant_style walks a name once and asks starts_word where a separator goes.
 * enum_description works on one value and its type, while describe_yes_and_no looks at the whole
 * value list of a field and overwrites descriptions already there.
 */
#include "import/schema/enum_description.hpp"

#include "import/schema/record.hpp"

namespace ZELK {

namespace {

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// A word starts at i: a capital after a small letter or digit, or the last
/// capital of a run followed by a small letter (the O of GTCOrder).
bool starts_word(const std::string &name, std::size_t i)
{
   if (i == 0 || !is_upper(name[i]))
      return false;
   const char before = name[i - 1];
   if (is_lower(before) || is_digit(before))
      return true;
   // In GTCOrder the C is followed by a capital and starts nothing, but the O is followed by r and
   // does, giving GTC_ORDER.
   return is_upper(before) && i + 1 < name.size() && is_lower(name[i + 1]);
}

} // namespace

std::string constant_style(const std::string &symbolic_name)
{
   std::string out;
   out.reserve(symbolic_name.size() + 8);
   for (std::size_t i = 0; i < symbolic_name.size(); ++i)
   {
      if (starts_word(symbolic_name, i))
         out += '_';
      const char c = symbolic_name[i];
      out += is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
   }
   return out;
}

std::string enum_description(const std::string &type, const std::string &value, const std::string &symbolic_name)
{
   if (type == "BOOLEAN" && (value == "Y" || value == "N"))
      return yes_or_no(value);
   return symbolic_name.empty() ? value : constant_style(symbolic_name);
}

bool are_yes_and_no(const std::vector<std::string> &values)
{
   return values.size() == 2 && ((values[0] == "Y" && values[1] == "N") || (values[0] == "N" && values[1] == "Y"));
}

// Everything but Y gives NO, so callers first check that the value is Y or N.
std::string yes_or_no(const std::string &value) { return value == "Y" ? "YES" : "NO"; }

void describe_yes_and_no(std::map<unsigned, std::vector<SchemaValue>> &values)
{
   for (auto &field : values)
   {
      std::vector<std::string> texts;
      for (const SchemaValue &value : field.second)
         texts.push_back(value.value);
      // A third value, or a repeated Y, leaves the field's descriptions as they were.
      if (are_yes_and_no(texts))
         for (SchemaValue &value : field.second)
            value.description = yes_or_no(value.value);
   }
}

} // namespace ZELK
