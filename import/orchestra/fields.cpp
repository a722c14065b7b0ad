#include "import/orchestra/schema_parts.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "import/orchestra/parts.hpp"
#include "import/schema/enum_description.hpp"
#include "import/schema/name_clash.hpp"
#include "import/schema/record.hpp"
#include "import/schema/report.hpp"
#include "import/schema/type_names.hpp"
#include "import/schema/value_text.hpp"

namespace ZELK {

namespace {

/// The codes of every codeSet that serves a field, checked as zkc will read them
/// for the fields' types: each that it would refuse or cut short is an error at
/// its own line, in document order.
void check_codes(const OrchestraParts &parts, const std::map<std::string, std::set<std::string>> &types_of,
                 Report &report)
{
   std::vector<const OrchestraCodeSet *> codesets;
   for (const auto &entry : types_of)
      codesets.push_back(&parts.codesets.at(entry.first));
   std::sort(codesets.begin(), codesets.end(), [](const OrchestraCodeSet *a, const OrchestraCodeSet *b) {
      return std::tie(a->place.file, a->place.line) < std::tie(b->place.file, b->place.line);
   });
   for (const OrchestraCodeSet *codeset : codesets)
      for (const OrchestraCode &code : codeset->codes)
         for (const std::string &type : types_of.at(codeset->name))
         {
            const std::string fault(value_text_fault(type, code.value));
            if (fault.empty())
               continue;
            error_at(report, code.place.file, code.place.line,
                     "code '" + code.value + "' of codeSet " + codeset->name + " (" + codeset->type + ") " + fault);
            break;
         }
}

void read_values(const OrchestraCodeSet &codeset, SchemaField &field, SchemaRecord &schema)
{
   std::vector<SchemaValue> &values = schema.values[field.number];
   for (const OrchestraCode &code : codeset.codes)
      values.push_back(
         {code.value, enum_description(field.type, code.value, code.name), {code.place.file, code.place.line}});
}

bool is_integer_type(const std::string &type) { return type == "INT"; }

/// A field that another's lengthId names holds that field's length: LENGTH. The
/// lengthId is read in the file that defines the data field, since ids of one
/// file need not be fields of another merged with it.
void type_length_fields(const OrchestraParts &parts, SchemaRecord &schema, Report &report)
{
   for (const auto &entry : parts.fields)
   {
      const OrchestraField &data = entry.second;
      if (!data.length_id)
         continue;
      const auto length = parts.fields.find(data.length_id);
      const auto target = schema.fields.find(data.length_id);
      const std::string id(std::to_string(data.length_id));
      if (length == parts.fields.end() || target == schema.fields.end() || length->second.place.file != data.place.file)
      {
         note_at(report, data.place.file, data.place.line,
                 "lengthId " + id + " of " + data.name + " names no field of " + data.place.file + ": ignored");
         continue;
      }
      SchemaField &field = target->second;
      if (field.type == "LENGTH")
         continue;
      if (!is_integer_type(field.type))
      {
         note_at(report, data.place.file, data.place.line,
                 "lengthId " + id + " of " + data.name + " names " + field.name + ", of type " + field.type +
                    ": ignored");
         continue;
      }
      note_at(report, field.file, field.line,
              "type " + field.type + " of " + field.name + " read as LENGTH: the length of " + data.name);
      field.type = "LENGTH";
   }
}

} // namespace

bool build_orchestra_fields(const OrchestraParts &parts, const std::set<std::string> &message_names,
                            SchemaRecord &schema, Report &report)
{
   const unsigned errors_before = report.errors;
   std::map<std::string, std::set<std::string>> types_of; // codeSet -> the types of the fields it serves
   for (const auto &entry : parts.fields)
   {
      const OrchestraField &field = entry.second;
      const auto codeset = parts.codesets.find(field.type); // the type is its codeSet's, or the datatype
      const std::string written(codeset == parts.codesets.end() ? field.type : codeset->second.type);
      std::string type;
      if (!read_field_type_at(field.place.file, field.place.line, field.name, written, field.id, type, report))
         type = field.type; // the field stays known, so that its references are no errors of their own
      SchemaField &made = schema.fields[field.id];
      made = {field.id, field.name, type, field.place.file, field.place.line};
      if (codeset == parts.codesets.end() || codeset->second.codes.empty())
         continue;
      types_of[codeset->first].insert(type);
      read_values(codeset->second, made, schema);
   }
   check_codes(parts, types_of, report);
   type_length_fields(parts, schema, report);
   rename_fields_named_like_messages(schema.fields, message_names, report);
   describe_yes_and_no(schema.values);
   if (parts.other_scenarios)
      note_at(report, parts.root.file, parts.root.line,
              counted(parts.other_scenarios, "definition") +
                 " of a field or codeSet of a scenario other than base left out: a field has one definition");
   return report.errors == errors_before;
}

} // namespace ZELK
