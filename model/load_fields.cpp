#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/attributes.hpp"
#include "common/diagnostics.hpp"
#include "engine/utilities.hpp"
#include "model/loaders.hpp"
#include "model/type_tables.hpp"

namespace ZELK {

namespace {

// Depends on the order of the enumerators. create_realm_object uses the same range to choose
// std::stoi, which keeps the function named in the error text correct.
bool is_integer_type(FieldType type) { return type >= FieldTrait::ft_int && type <= FieldTrait::ft_DayOfMonth; }

/// One value element of a field: converted first, so that a value that cannot be
/// converted leaves the field exactly as it was.
void attach_value(Diagnostics &diagnostics, const XmlElement &value, const std::string &field_name, FieldSpec &field)
{
   std::string enum_text;
   if (!value.GetAttr("enum", enum_text))
   {
      error_at(diagnostics, value, "field value element missing required attribute (enum).");
      return;
   }
   std::string description, range;
   if (!value.GetAttr("description", description) || description.empty())
      description = enum_text;
   // Any other range text is ignored and the value counts as a plain one.
   const bool range_bound(value.GetAttr("range", range) && (range == "lower" || range == "upper"));

   RealmObject *object(nullptr);
   try
   {
      object = create_realm_object(enum_text, field.field_type, range_bound);
   }
   catch (const std::logic_error &) // std::invalid_argument or std::out_of_range
   {
      error_at(diagnostics, value,
               std::string("Failed to convert (") + (is_integer_type(field.field_type) ? "stoi" : "stod") + ") value " +
                  enum_text + " in " + field_name);
      return;
   }
   // Also reached with a null object, so a field whose type has no realm values still gets an
   // empty realm here.
   if (!field.realm)
      field.realm.reset(new RealmValues);
   // A single bound is enough to make the whole field a range; nothing here turns it back into a
   // set.
   if (range_bound)
      field.realm_kind = FieldSpec::dt_range;
   // The realm takes ownership, and deletes the object if an equal value is already present.
   if (object)
      field.realm->add(object, description);
}

/// A definition whose type zkc does not know, reported once every definition is read.
struct UnknownType
{
   const XmlElement *definition;
   std::string name, type;
};

/// One field definition element; true when it was accepted (and counted). A definition
/// of an unknown type joins unknown, unreported.
bool load_field(Diagnostics &diagnostics, const XmlElement &el, FieldsByNumber &fields,
                std::vector<UnknownType> &unknown)
{
   std::string number_text, name, type_text;
   if (!el.GetAttr("number", number_text) || !el.GetAttr("name", name) || !el.GetAttr("type", type_text))
   {
      error_at(diagnostics, el, "field definition element missing required attributes (number, name or type)");
      return false;
   }
   trim_blanks(number_text);
   trim_blanks(name);
   trim_blanks(type_text);
   if (!is_cpp_identifier(name))
   {
      error_at(diagnostics, el, "'" + name + "' is not a valid C++ identifier");
      return false;
   }
   InPlaceStrToUpper(type_text);
   const auto type(TypeNameTable.find(type_text));
   if (type == TypeNameTable.end())
   {
      unknown.push_back({&el, name, type_text});
      return false;
   }
   unsigned number(0);
   const std::string fault(read_field_number(number_text, name, number));
   if (!fault.empty())
   {
      error_at(diagnostics, el, fault);
      return false;
   }
   // a repeated field number keeps its first name and type; the rest applies to that entry
   const auto stored(fields.try_emplace(number, name, type->second));
   FieldSpec &field(stored.first->second);
   if (stored.second)
      field.place = place_of(diagnostics, el);
   el.GetAttr("description", field.description);
   el.GetAttr("comment", field.comment);

   XmlElement::XmlSet values;
   el.find("field/value", values);
   for (const XmlElement *value : values)
      attach_value(diagnostics, *value, name, field);
   return true;
}

/// Each definition of an unknown type, in the order of the definitions: an error where a
/// reference names the field (it would be missing at every use, so the uses say nothing
/// more), else a warning. A name that another definition loads is found at its uses.
void report_unknown_types(Diagnostics &diagnostics, const XmlElement &root, const FieldsByNumber &fields,
                          const std::vector<UnknownType> &unknown)
{
   std::set<std::string> missing;
   for (const UnknownType &field : unknown)
      missing.insert(field.name);
   for (const auto &entry : fields)
      missing.erase(entry.second.name);
   const std::set<std::string> used(referenced_names(root, missing));
   for (const UnknownType &field : unknown)
   {
      const std::string text("Unknown field type: " + field.type + " in " + field.name);
      if (used.count(field.name) != 0)
         error_at(diagnostics, *field.definition, text);
      else
         warning_at(diagnostics, *field.definition, text);
   }
}

} // namespace

std::string read_field_number(const std::string &text, const std::string &name, unsigned &number)
{
   std::size_t at(0);
   // The cast matters: std::isspace and std::isdigit are undefined for negative char values.
   while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
      ++at;
   bool negative(false);
   if (at < text.size() && (text[at] == '+' || text[at] == '-'))
      negative = text[at++] == '-';
   const std::size_t first_digit(at);
   uint64_t value(0);
   // The value sticks at 4294967296 once it gets there, so the next step is at most 42949672969
   // and 64 bits cannot overflow however long the text is. 99999999999 ends as 4294967296 and
   // fails the range check below.
   for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
      value = std::min<uint64_t>(value * 10 + static_cast<unsigned>(text[at] - '0'), UINT32_MAX + uint64_t(1));
   // Covers empty text and a lone sign; "-5" has a digit and is refused by the range check
   // instead.
   if (at == first_digit)
      return "Failed to convert (stoul) number " + text + " in " + name;
   // the traits keep a field number in 16 bits: a larger one would name another field
   if (negative || value == 0 || value > max_field_number)
      return "field number " + text + " of " + name + " is outside 1 to " + std::to_string(max_field_number);
   number = static_cast<unsigned>(value);
   return std::string();
}

unsigned load_fields(Run &run, const XmlElement &root, FieldsByNumber &fields)
{
   XmlElement::XmlSet elements;
   if (root.find("fix/fields/field", elements) == 0)
   {
      error_line(run.diagnostics, "error: No fields found in " + run.diagnostics.schema);
      return 0;
   }
   unsigned count(0);
   std::vector<UnknownType> unknown;
   for (const XmlElement *el : elements)
      if (load_field(run.diagnostics, *el, fields, unknown))
         ++count;
   if (!unknown.empty())
      report_unknown_types(run.diagnostics, root, fields, unknown);
   return count;
}

} // namespace ZELK
