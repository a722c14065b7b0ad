#include "generator/constant_names.hpp"

#include <set>
#include <sstream>

#include "common/diagnostics.hpp"
#include "engine/utilities.hpp"
#include "model/type_tables.hpp"

namespace ZELK {

namespace {

std::string plain_suffix(const RealmObject &value, const std::string &description, std::size_t index)
{
   if (value.range_bound)
      return index == 0 ? "lower" : "upper";
   std::string suffix(description);
   InPlaceReplaceInSet(identifier_alphabet, suffix, '_');
   return suffix.empty() ? printed_value(value) : suffix;
}

} // namespace

std::string printed_value(const RealmObject &value)
{
   std::ostringstream text;
   text << value;
   return text.str();
}

std::vector<std::string> value_constant_suffixes(const FieldSpec &field, const NameOwner &owner)
{
   std::vector<std::string> suffixes;
   if (!field.realm)
      return suffixes;
   std::set<std::string> taken;
   std::size_t index(0);
   for (const auto &[value, description] : *field.realm)
   {
      std::string suffix(plain_suffix(*value, description, index));
      for (;;)
      {
         const std::string name(field.name + "_" + suffix), renamed(suffix + "_" + std::to_string(index));
         const std::string *declared(taken.count(suffix) || !owner ? nullptr : owner(name));
         if (taken.count(suffix))
            warning_in_schema("duplicate constant name '" + name + "' renamed to '" + field.name + "_" + renamed + "'");
         else if (declared)
            warning_in_schema("constant name '" + name + "' taken by " + *declared + ", renamed to '" + field.name +
                              "_" + renamed + "'");
         else
            break;
         suffix = renamed;
      }
      taken.insert(suffix);
      suffixes.push_back(suffix);
      ++index;
   }
   return suffixes;
}

} // namespace ZELK
