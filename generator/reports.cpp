#include <map>
#include <vector>

#include "common/diagnostics.hpp"
#include "generator/emit.hpp"
#include "generator/generator.hpp"

namespace ZELK {

namespace {

struct GroupStatistics
{
   unsigned numbers = 0, variants = 0, common = 0, unique = 0;
};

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

void report_field_statistics(std::ostream &os, const SchemaModel &model)
{
   if (settings.verbose)
      line(os, model.loaded_fields, " fields defined");
}

void report_message_statistics(std::ostream &os, const SchemaModel &model)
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

void report_unused_fields(std::ostream &os, const FieldsByNumber &fields)
{
   if (!settings.verbose)
      return;
   unsigned used(0), listed(0);
   for (const auto &entry : fields)
   {
      if (entry.second.used)
         ++used;
      else if (settings.unused)
         os << (listed++ ? "," : "Unused fields: ") << entry.second.name << '(' << entry.first << ')';
   }
   if (listed)
      os << '\n';
   line(os, used, " of ", fields.size(), " fields used in messages");
}

void check_name_clashes(const SchemaModel &model)
{
   // message type keys by message name, each list in key order
   std::map<std::string, std::vector<const std::string *>> keys_by_name;
   for (const auto &entry : model.messages)
      if (!is_header_or_trailer(entry.second))
         keys_by_name[entry.second.name].push_back(&entry.first);
   for (const auto &field : model.fields)
   {
      if (!is_emitted(field.second))
         continue;
      const auto clash(keys_by_name.find(field.second.name));
      if (clash == keys_by_name.end())
         continue;
      const std::string &name(field.second.name);
      for (const std::string *key : clash->second)
         error_in_schema("field '" + name + "' (" + std::to_string(field.first) + ") and message '" + name + "' ("
                         + *key + ") declare the same name");
   }
   // two message classes of one name cannot both be declared
   for (const auto &same_name : keys_by_name)
      for (std::size_t later = 1; later < same_name.second.size(); ++later)
         error_in_schema("message '" + same_name.first + "' (" + *same_name.second.front() + ") and message '" +
                         same_name.first + "' (" + *same_name.second[later] + ") declare the same name");
}

} // namespace ZELK
