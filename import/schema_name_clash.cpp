/*
 * Renames the fields that share a name with a message. rename_fields_named_like_messages walks the
 * fields and uses the three small functions above it to detect a clash, form the new name and
 * check that it is free; each clash ends as a note or as an error in the report.
 */
#include "import/schema_name_clash.hpp"

#include "import/report.hpp"
#include "import/schema_record.hpp"

namespace ZELK {

std::string field_name_beside_message(const std::string &name) { return name + "Field"; }

bool clashes_with_message(const std::string &field_name, const std::set<std::string> &message_names)
{
   return message_names.count(field_name) > 0;
}

bool rename_is_free(const std::string &field_name, const std::set<std::string> &field_names,
                    const std::set<std::string> &message_names)
{
   const std::string renamed(field_name_beside_message(field_name));
   // For a field News the name NewsField must be absent from both sets.
   return !field_names.count(renamed) && !message_names.count(renamed);
}

void rename_fields_named_like_messages(std::map<unsigned, SchemaField> &fields,
                                       const std::set<std::string> &message_names, Report &report)
{
   // Collected before the first rename and not updated afterwards: a name given up in the loop
   // still counts as taken. Different old names give different new ones, so two such renames
   // cannot collide.
   std::set<std::string> field_names;
   for (const auto &field : fields)
      field_names.insert(field.second.name);
   for (auto &entry : fields)
   {
      SchemaField &field = entry.second;
      // A copy, because the note needs the old name after field.name is overwritten.
      const std::string name(field.name);
      if (!clashes_with_message(name, message_names))
         continue;
      const std::string new_name(field_name_beside_message(name));
      if (!rename_is_free(name, field_names, message_names))
      {
         error_at(report, field.file, field.line,
                  "field " + name + " has the name of a message, and " + new_name + " is taken");
         // The field keeps its name and the loop goes on, so one run reports every such clash.
         continue;
      }
      field.name = new_name;
      note_at(report, field.file, field.line, "field " + name + " renamed " + new_name + ": a message has its name");
   }
}

} // namespace ZELK
