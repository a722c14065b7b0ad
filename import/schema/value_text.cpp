/*
 * Tests whether a value's text fits its field type before anything converts it. value_text_fault
 * looks the type up in TypeNameTable and picks the integer, one-character or decimal test by the
 * enumerator range it falls in. The result is a phrase for the end of a diagnostic, or an empty
 * string for no fault.
 */
#include "import/schema/value_text.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "model/type_tables.hpp"

namespace ZELK {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// Digits after an optional '-', as FIX writes an int, within the 32 bits zkc keeps.
std::string integer_fault(const std::string &text)
{
   // With "" or "-" first equals the size, so no digits are left and the text is refused. "+5"
   // fails too, since only '-' may lead.
   const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
   if (first == text.size() || text.find_first_not_of("0123456789", first) != std::string::npos)
      return "is no integer";
   errno = 0;
   const long long value = std::strtoll(text.c_str(), nullptr, 10);
   // ERANGE catches what exceeds long long; the comparisons catch what fits there but not in an
   // int, such as 2147483648.
   if (errno == ERANGE || value < INT_MIN || value > INT_MAX)
      return "is an integer out of range (" + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) + ")";
   return std::string();
}

/// Digits with at most one decimal point after an optional '-', as FIX writes a float.
std::string decimal_fault(const std::string &text)
{
   const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
   bool digit = false, point = false;
   for (std::size_t i = first; i < text.size(); ++i)
   {
      // "5." and ".5" pass; "1e5" and "1.2.3" do not.
      if (is_digit(text[i]))
         digit = true;
      else if (text[i] == '.' && !point)
         point = true;
      else
         return "is no decimal number";
   }
   // Reached without a digit by "", "-" and ".".
   if (!digit)
      return "is no decimal number";
   errno = 0;
   static_cast<void>(std::strtod(text.c_str(), nullptr)); // whether it is in range, not its value
   if (errno == ERANGE)
      return "is a decimal number out of range";
   return std::string();
}

} // namespace

std::string value_text_fault(const std::string &type, const std::string &text)
{
   const auto found = TypeNameTable.find(type);
   // A type outside the table has no rule here, so its values count as faultless.
   if (found == TypeNameTable.end())
      return std::string();
   const FieldTrait::FieldType field_type = found->second;
   // The ranges rest on the declaration order of the FieldType enumerators: one inserted between
   // these two gets the integer test.
   if (field_type >= FieldTrait::ft_int && field_type <= FieldTrait::ft_DayOfMonth)
      return integer_fault(text);
   if (field_type >= FieldTrait::ft_char && field_type <= FieldTrait::ft_Boolean)
      return text.size() == 1 ? std::string() : "is not one character";
   if (field_type >= FieldTrait::ft_float && field_type <= FieldTrait::ft_Percentage)
      return decimal_fault(text);
   return std::string();
}

} // namespace ZELK
