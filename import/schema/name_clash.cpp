/*
 * Renames fields that share a name with a message, so that the two no longer clash.
 * rename_fields_named_like_messages gathers the field names, then asks name_beside_message for
 * each field's new name. An empty answer means the field is left alone, whether there was no clash
 * or an error was reported. On success the note comes back through a parameter, and the caller
 * decides where to report it.
 */
#include "import/schema/name_clash.hpp"

#include "import/schema/record.hpp"
#include "import/schema/report.hpp"

namespace ZELK {

std::string field_name_beside_message(const std::string &name) { return name + "Field"; }

namespace {

/// True when the field must be renamed: a message has its name.
bool clashes_with_message(const std::string &field_name, const std::set<std::string> &message_names)
{
   return message_names.count(field_name) > 0;
}

/// True when the new name of a clashing field is free: neither a field's nor a message's.
bool rename_is_free(const std::string &field_name, const std::set<std::string> &field_names,
                    const std::set<std::string> &message_names)
{
   const std::string renamed(field_name_beside_message(field_name));
   // With a field and a message both named Quote, QuoteField must be neither a field nor a
   // message, or the renaming would only move the clash.
   return !field_names.count(renamed) && !message_names.count(renamed);
}

} // namespace

std::string name_beside_message(const std::string &field_name, const std::set<std::string> &field_names,
                                const std::set<std::string> &message_names, const std::string &file, int line,
                                std::string &note, Report &report)
{
   if (!clashes_with_message(field_name, message_names))
      return std::string();
   const std::string new_name(field_name_beside_message(field_name));
   if (!rename_is_free(field_name, field_names, message_names))
   {
      error_at(report, file, line, "field " + field_name + " has the name of a message, and " + new_name + " is taken");
      return std::string();
   }
   note = "field " + field_name + " renamed " + new_name + ": a message has its name";
   return new_name;
}

void rename_fields_named_like_messages(std::map<unsigned, SchemaField> &fields,
                                       const std::set<std::string> &message_names, Report &report)
{
   std::set<std::string> field_names;
   // Collected before the renaming starts, so a candidate is checked against the names of all
   // fields, including those later in the map.
   for (const auto &field : fields)
      field_names.insert(field.second.name);
   for (auto &entry : fields)
   {
      SchemaField &field = entry.second;
      std::string note;
      const std::string new_name(
         name_beside_message(field.name, field_names, message_names, field.file, field.line, note, report));
      if (new_name.empty())
         continue;
      // The map is keyed by field number, so changing the name leaves the entry in its place.
      field.name = new_name;
      note_at(report, field.file, field.line, note);
   }
}

} // namespace ZELK
