/*
 * Creates the objects for a field's permitted values, prints them as C++ literals and keeps them
 * in value order. create_realm_object picks the class by field type, so the values of one field
 * share a class, as the casts in their comparison require. Ownership passes to RealmValues::add
 * whatever it returns.
 */
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

#include "model/cpp_literal.hpp"
#include "model/model.hpp"

namespace ZELK {

std::string RealmObject::literal() const
{
   std::ostringstream text;
   print(text);
   return text.str();
}

std::ostream &StringRealm::print(std::ostream &os) const { return os << cpp_string_literal(value); }

std::string StringRealm::literal() const { return cpp_string_literal(value); }

std::ostream &CharRealm::print(std::ostream &os) const { return os << cpp_char_literal(value); }

std::string CharRealm::literal() const { return cpp_char_literal(value); }

RealmValues::~RealmValues()
{
   // Destroying the map afterwards compares no keys, so the deleted pointers are not followed.
   for (auto &entry : *this)
      delete entry.first;
}

bool RealmValues::add(RealmObject *value, const std::string &description)
{
   if (!value)
      return false;
   if (emplace(value, description).second)
      return true;
   delete value; // an equal value is already present: the first one and its description stay
   return false;
}

RealmObject *create_realm_object(const std::string &text, FieldType field_type, bool range_bound)
{
   // std::stoi stops at the first character that does not fit: "12abc" gives 12 and no exception.
   if (field_type >= FieldTrait::ft_int && field_type <= FieldTrait::ft_DayOfMonth)
      return new TypedRealm<int>(std::stoi(text), range_bound);
   // Only the first character counts, so "AB" becomes 'A'; empty text becomes the null character.
   if (field_type >= FieldTrait::ft_char && field_type <= FieldTrait::ft_Boolean)
      return new CharRealm(text.empty() ? '\0' : text[0], range_bound);
   if (field_type >= FieldTrait::ft_float && field_type <= FieldTrait::ft_Percentage)
   {
      // nan and inf would break the value order and print as no C++ literal
      const double value(std::stod(text));
      if (!std::isfinite(value))
         throw std::invalid_argument("not a finite number: " + text);
      return new TypedRealm<double>(value, range_bound);
   }
   if (field_type >= FieldTrait::ft_string && field_type <= FieldTrait::ft_Language)
      return new StringRealm(text, range_bound);
   return nullptr;
}

} // namespace ZELK
