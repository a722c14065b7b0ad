/*
 * Gives each value of a field's realm a constant suffix that is unique within the field and, when
 * an owner lookup is supplied, free in the schema namespace too. A plain suffix is derived first,
 * then lengthened until nothing else holds it.
 */
#include "generator/constant_names.hpp"

#include <set>

#include "common/diagnostics.hpp"
#include "engine/utilities.hpp"
#include "model/type_tables.hpp"

namespace ZELK {

namespace {

std::string plain_suffix(const RealmObject &value, const std::string &description, std::size_t index)
{
   if (value.range_bound)
      return index == 0 ? "lower" : "upper";
   // Replacement comes before the empty test, so a description made only of unsuitable characters
   // becomes underscores and does not fall back to the printed value.
   std::string suffix(description);
   InPlaceReplaceInSet(identifier_alphabet, suffix, '_');
   return suffix.empty() ? printed_value(value) : suffix;
}

} // namespace

std::string printed_value(const RealmObject &value) { return value.literal(); }

std::vector<std::string> value_constant_suffixes(const FieldSpec &field, Diagnostics &diagnostics,
                                                 const NameOwner &owner)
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
         const std::string name(field.name + "_" + suffix);
         const bool repeated(taken.count(suffix) > 0);
         // The owner is asked only when the suffix is new within the field, so a repeat is
         // reported as a duplicate even if something else holds the name too.
         const std::optional<std::string> declared(repeated || !owner ? std::nullopt : owner(name));
         if (!repeated && !declared)
            break;
         // The index is added to the current suffix, so a third range bound goes from "upper" to
         // "upper_2" and, if that is taken, to "upper_2_2".
         const std::string renamed(suffix + "_" + std::to_string(index));
         if (repeated)
            warning_in_schema(diagnostics,
                              "duplicate constant name '" + name + "' renamed to '" + field.name + "_" + renamed + "'");
         else
            warning_in_schema(diagnostics, "constant name '" + name + "' taken by " + *declared + ", renamed to '" +
                                              field.name + "_" + renamed + "'");
         suffix = renamed;
      }
      taken.insert(suffix);
      suffixes.push_back(suffix);
      ++index;
   }
   return suffixes;
}

} // namespace ZELK
