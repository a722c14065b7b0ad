/*
 * Prints the generator's summary counts to a stream, with nothing written unless settings.verbose
 * is on. The reports share no state and only read the model or field map they are given. Repeating
 * group figures are gathered in one pass over the shared groups before their line is printed.
 */
#include "generator/emit.hpp"
#include "generator/generator.hpp"

namespace ZELK {

namespace {

struct GroupStatistics
{
   unsigned numbers = 0, variants = 0, common = 0, unique = 0;
};

// The common total adds up share_count, so it counts uses, while unique counts definitions. One
// group number with a common definition shared 3 times and one unique definition gives numbers 1,
// variants 2, common 3, unique 1.
GroupStatistics group_statistics(const SharedGroups &shared)
{
   GroupStatistics result;
   result.numbers = static_cast<unsigned>(shared.size());
   for (const auto &by_hash : shared)
   {
      result.variants += static_cast<unsigned>(by_hash.second.size());
      for (const auto &definition : by_hash.second)
      {
         if (is_common(definition.second))
            result.common += definition.second.share_count;
         else
            ++result.unique;
      }
   }
   return result;
}

} // namespace

void report_field_statistics(std::ostream &os, const SchemaModel &model, const Settings &settings)
{
   if (settings.verbose)
      line(os, model.loaded_fields, " fields defined");
}

void report_message_statistics(std::ostream &os, const SchemaModel &model, const Settings &settings)
{
   if (!settings.verbose)
      return;
   line(os, model.loaded_messages, " messages defined");
   if (!model.components.empty())
      line(os, model.components.size(), " components defined");
   if (!model.shared_groups.empty())
   {
      const GroupStatistics groups(group_statistics(model.shared_groups));
      line(os, groups.numbers, " repeating group catagories (", groups.variants, " variants, ", groups.common,
           " common, ", groups.unique, " unique) processed");
   }
}

void report_unused_fields(std::ostream &os, const FieldsByNumber &fields, const Settings &settings)
{
   if (!settings.verbose)
      return;
   unsigned used(0), listed(0);
   for (const auto &entry : fields)
   {
      if (entry.second.used)
         ++used;
      else if (settings.unused)
         put_pieces(os, listed++ ? "," : "Unused fields: ", entry.second.name, '(', entry.first, ')');
   }
   if (listed)
      put_pieces(os, '\n');
   line(os, used, " of ", fields.size(), " fields used in messages");
}

} // namespace ZELK
