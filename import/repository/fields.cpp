/*
 * Fills the schema's fields and their permitted values from the fields and enums records. The
 * field map comes first, because reading a value needs the type of the field it belongs to.
 * Borrowing between fields waits until all values are read. A bad record is reported and skipped,
 * so one run can show several errors, and success means that the error count did not grow.
 */
#include <cstdlib>
#include <set>

#include "import/repository/files.hpp"
#include "import/repository/parts.hpp"
#include "import/schema/enum_description.hpp"
#include "import/schema/name_clash.hpp"
#include "import/schema/record.hpp"
#include "import/schema/report.hpp"
#include "import/schema/type_names.hpp"

namespace ZELK {

namespace {

std::set<std::string> message_names(const RepositoryFile &messages)
{
   std::set<std::string> names;
   for (const RepositoryRecord &record : messages.records)
      if (const std::string *name = record.text("Name"))
         names.insert(*name);
   return names;
}

void read_values(const RepositoryFile &file, SchemaRecord &schema, Report &report)
{
   // Tags already noted as undefined: insert reports success once per tag, so three values of one
   // unknown tag give one note and count as one change.
   std::set<unsigned> left_out;
   for (const RepositoryRecord &record : file.records)
   {
      unsigned tag = 0;
      const std::string *value = record.text("Value");
      if (!record_number(record.text("Tag"), tag) || !value)
      {
         error_at(report, file.name, record.line, "Enum without a Tag number or a Value");
         continue;
      }
      const auto field = schema.fields.find(tag);
      if (field == schema.fields.end())
      {
         if (left_out.insert(tag).second)
            note_at(report, file.name, record.line,
                    "values of tag " + std::to_string(tag) + " left out: Fields.xml does not define it");
         continue;
      }
      // SymbolicName may be absent, and an empty string then goes to enum_description; a missing
      // Tag or Value is an error above.
      const std::string *symbol = record.text("SymbolicName");
      schema.values[tag].push_back({*value,
                                    enum_description(field->second.type, *value, symbol ? *symbol : std::string()),
                                    {file.name, record.line}});
   }
}

/// A field without values of its own takes those of the field its EnumDatatype names.
void borrow_values(const std::map<unsigned, unsigned> &sources, SchemaRecord &schema)
{
   for (const auto &borrow : sources)
   {
      // Fields are visited in ascending number, so a field can pass on values that a
      // lower-numbered source has itself just borrowed. Inserting into the map leaves the source
      // iterator valid.
      const auto source = schema.values.find(borrow.second);
      if (!schema.values.count(borrow.first) && source != schema.values.end())
         schema.values[borrow.first] = source->second;
   }
}

} // namespace

bool record_number(const std::string *text, unsigned &number)
{
   if (!text || text->empty())
      return false;
   char *stop = nullptr;
   // strtoul stops at the first character it cannot use, so "12a" fails on *stop. It would wrap
   // "-1" to a huge value, hence the test for a minus sign, and 4294967296 fails the range test.
   // On failure number keeps its old value.
   const unsigned long value = std::strtoul(text->c_str(), &stop, 10);
   if (*stop || (*text)[0] == '-' || value > 0xFFFFFFFFul)
      return false;
   number = static_cast<unsigned>(value);
   return true;
}

bool read_fields(const RepositoryFiles &files, SchemaRecord &schema, Report &report)
{
   const unsigned errors_before = report.errors;
   const RepositoryFile &file = files.fields;
   std::map<unsigned, unsigned> enum_sources;
   for (const RepositoryRecord &record : file.records)
   {
      unsigned number = 0;
      const std::string *name = record.text("Name");
      const std::string *type = record.text("Type");
      if (!record_number(record.text("Tag"), number) || !name || !type || name->empty())
      {
         error_at(report, file.name, record.line, "Field without a Tag number, a Name or a Type");
         continue;
      }
      // The first definition of a tag stays; a later one is an error and does not replace it.
      if (schema.fields.count(number))
      {
         error_at(report, file.name, record.line, "tag " + std::to_string(number) + " defined twice");
         continue;
      }
      std::string read_type;
      if (!read_field_type_at(file.name, record.line, *name, *type, number, read_type, report))
         read_type = *type; // the field stays known, so that its references are no errors of their own
      schema.fields[number] = {number, *name, read_type, file.name, record.line};
      // An EnumDatatype that is absent or no number means no borrowing, and a field naming itself
      // has nothing to borrow.
      unsigned source = 0;
      if (record_number(record.text("EnumDatatype"), source) && source != number)
         enum_sources[number] = source;
   }
   // read_layout copies item names out of schema.fields, so renaming must be finished before it
   // runs.
   rename_fields_named_like_messages(schema.fields, message_names(files.messages), report);
   read_values(files.enums, schema, report);
   borrow_values(enum_sources, schema);
   describe_yes_and_no(schema.values);
   return report.errors == errors_before;
}

} // namespace ZELK
