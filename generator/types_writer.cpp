// The types header and source: one field type per emitted field, the value
// constants and arrays of every realm, the realm base table and the field table.

#include <string>

#include "common/diagnostics.hpp"
#include "generator/blocks.hpp"
#include "generator/constant_names.hpp"
#include "generator/emit.hpp"
#include "generator/generator.hpp"
#include "model/type_tables.hpp"

namespace ZELK {

namespace {

// An empty result makes write_realm_arrays skip the field.
std::string type_string(FieldType type)
{
   std::string text;
   return FieldTrait::get_type_string(type, text);
}

// A type missing from the table yields "unknown" instead of failing; the table's pair holds the
// class name first and the enumerator name second.
std::string value_class(FieldType type)
{
   const auto found(TypeClassTable.find(type));
   return found == TypeClassTable.end() ? "unknown" : found->second.first;
}

std::string enumerator_name(FieldType type)
{
   const auto found(TypeClassTable.find(type));
   return found == TypeClassTable.end() ? "unknown" : found->second.second;
}

/// The realm and description arrays into the source, the value constants and
/// the element count into the header; nothing for a type without realm values.
void write_realm_arrays(const FieldSpec &field, const std::vector<std::string> &suffixes, std::ostream &header,
                        std::ostream &source, const GenerationContext &ctx)
{
   const std::string type(type_string(field.field_type));
   if (type.empty())
      return;
   const std::string prefix("const " + type + " ");
   // The realm is dereferenced unchecked, so callers must test field.realm first, as
   // write_field_types does.
   const RealmValues &realm(*field.realm);

   std::string values, descriptions;
   // Values and descriptions are appended in the same pass, so an index into one array finds its
   // partner in the other.
   for (const auto &[value, description] : realm)
   {
      if (!values.empty())
      {
         values += ", ";
         descriptions += ", ";
      }
      values += printed_value(*value);
      descriptions += quoted(description);
   }
   line(source, prefix, field.name, "_realm[]  ");
   line(source, ctx.indent(), "{ ", values, " };");
   line(source, "const char *", field.name, "_descriptions[]  ");
   line(source, ctx.indent(), "{ ", descriptions, " };");

   std::size_t index(0);
   // Suffixes are matched to realm values by position, so there must be one for each value, in
   // realm order. An int field Side with values 1 and 2 and suffixes BUY and SELL gives
   // Side_BUY(1) and Side_SELL(2), followed by Side_realm_els(2).
   for (const auto &entry : realm)
      line(header, prefix, field.name, '_', suffixes[index++], '(', printed_value(*entry.first), ");");
   line(header, "const size_t ", field.name, "_realm_els(", realm.size(), ");");
}

// Constants must hold an entry for each emitted field that has a realm, because it is looked up
// here by field number.
void write_field_types(std::ostream &header, std::ostream &source, const FieldsByNumber &fields,
                       const ConstantNames &constants, const GenerationContext &ctx)
{
   for (const auto &[number, field] : fields)
   {
      if (!is_emitted(field, ctx.settings))
         continue;
      if (!field.comment.empty())
         line(header, "// ", comment(field.comment));
      line(header, "using ", field.name, " = Field<", value_class(field.field_type), ", ", number, ">;");
      if (field.realm)
         write_realm_arrays(field, constants.at(number), header, source, ctx);
      line(header, fixed_text(cs_divider));
   }
}

/// The realm base table, a row for each emitted field with a realm, at its realm index.
void write_realm_bases(std::ostream &os, const FieldsByNumber &fields, const GenerationContext &ctx)
{
   line(os);
   line(os, fixed_text(cs_divider));
   line(os, "const RealmBase realmbases[] ");
   line(os, "{");
   for (const auto &[number, field] : fields)
   {
      // The rows carry no index of their own, so their order must agree with the realm_index that
      // write_field_entry prints as the subscript. Changing this filter or the order would make
      // field entries point at another field's realm.
      if (!is_emitted(field, ctx.settings) || !field.realm)
         continue;
      // The realm arrays differ in element type, so the cast to a void pointer lets them share one
      // column; the enumerator beside it records the type.
      line(os, ctx.indent(), "{ reinterpret_cast<const void *>(", field.name,
           "_realm), RealmBase::", field.realm_kind == FieldSpec::dt_set ? "dt_set" : "dt_range",
           ", FieldTrait::", enumerator_name(field.field_type), ", ", field.realm->size(), ", ", field.name,
           "_descriptions },");
   }
   line(os, "};");
   line(os);
   line(os, fixed_text(cs_divider));
   line(os);
}

void write_field_entry(std::ostream &os, unsigned number, const FieldSpec &field, const GenerationContext &ctx)
{
   const std::string &ns(ctx.namespace_name);
   put_pieces(os, ctx.indent(), "{ ", number, ", { Type2Type<", ns, "::", field.name);
   // The norealm setting drops just the value type from the template arguments; the pointer to the
   // realm base is still written below.
   if (field.realm && !ctx.settings.norealm)
   {
      const std::string type(type_string(field.field_type));
      put_pieces(os, ", ", type.empty() ? "unknown" : type); // an unknown type is reported before writing
   }
   put_pieces(os, ">(), ", quoted(field.name), ", ", number);
   if (field.realm)
      put_pieces(os, ", &", ns, "::realmbases[", field.realm_index, ']');
   // The comment comes after the realm pointer in the entry, so a field without a realm needs
   // nullptr to hold that place.
   if (!field.comment.empty())
      put_pieces(os, field.realm ? ", " : ", nullptr, ", '\n', ctx.indent(2), quoted(field.comment));
   put_pieces(os, " } }");
}

void write_field_table(std::ostream &os, const FieldsByNumber &fields, const GenerationContext &ctx)
{
   line(os);
   line(os, fixed_text(cs_divider));
   // A const array at namespace scope is local to its source by default; declaring it extern first
   // lets other sources refer to it.
   line(os, "extern const ", ctx.settings.prefix, "_BaseEntry::Pair fldpairs[];");
   line(os, "const ", ctx.settings.prefix, "_BaseEntry::Pair fldpairs[] ");
   line(os, "{");
   unsigned written(0);
   for (const auto &[number, field] : fields)
   {
      if (!is_emitted(field, ctx.settings))
         continue;
      // The counter separates the entries and also ends up in the closing line: three emitted
      // fields give two separators and the trailing "// 3".
      if (written++)
         put_pieces(os, ",\n");
      write_field_entry(os, number, field, ctx);
   }
   put_pieces(os, '\n');
   line(os, "}; // ", written);
}

} // namespace

// Field types, realm rows, table entries and constant names all use this one test, so a field is
// either in all the outputs that apply to it or in none.
bool is_emitted(const FieldSpec &field, const Settings &settings) { return field.used || settings.fields; }

// Works out the constant suffixes, the step that needs diagnostics, and passes them to the
// overload that does the writing.
void write_types_files(std::ostream &header, std::ostream &source, const FieldsByNumber &fields,
                       const GenerationContext &ctx, Diagnostics &diagnostics)
{
   ConstantNames constants;
   for (const auto &[number, field] : fields)
      if (is_emitted(field, ctx.settings) && field.realm)
         constants.emplace(number, value_constant_suffixes(field, diagnostics));
   write_types_files(header, source, fields, ctx, constants);
}

// Header and source are written side by side, because write_field_types puts its output into both
// in one pass over the fields.
void write_types_files(std::ostream &header, std::ostream &source, const FieldsByNumber &fields,
                       const GenerationContext &ctx, const ConstantNames &constants)
{
   const std::string &ns(ctx.namespace_name);
   const Block guard(header_start(header, ctx, ctx.name(GenerationContext::types_hpp), true));
   const Block header_engine(engine_namespace(header)), header_schema(named_namespace(header, ns));
   line(header);
   line(header, fixed_text(cs_divider));

   write_source_start(source, ctx, GenerationContext::types_cpp, {GenerationContext::types_hpp});
   const Block source_engine(engine_namespace(source));
   {
      const Block source_schema(named_namespace(source, ns));
      line(source);
      {
         // The realm arrays come before the base table that points at them, both in the anonymous
         // namespace. It ends before the field table, which needs external linkage but can still
         // name realmbases from the same source.
         const Block realm_arrays(anonymous_namespace(source));
         line(source);
         line(source, fixed_text(cs_divider));
         write_field_types(header, source, fields, constants, ctx);
         write_realm_bases(source, fields, ctx);
      }
      write_field_table(source, fields, ctx);
   }
   line(source);

   // The source uses this alias in its field table and sees it through the included header, so it
   // does not matter that it is written last.
   line(header, "using ", ctx.settings.prefix, "_BaseEntry = FieldTable;");
   line(header);
}

} // namespace ZELK
