/*
 * Writes the C++ definitions of the static tables that generated message and group classes rest
 * on: field rows, a hash array built over them and a message type. open_traits_source starts the
 * source and, unless noshared is set, writes the common groups' tables first; message and group
 * definitions follow. A common group's statics are only pointed at those earlier tables, so the
 * tables must come first in the source. Both sides build the table's name with common_traits_name
 * from the group's name and a variant index, and the two indexes must agree.
 */
#include "generator/blocks.hpp"
#include "generator/emit.hpp"
#include "generator/generator.hpp"

namespace ZELK {

namespace {

// A class's statics as their definitions outside it name them ("::_traits" and so on),
// and the other fixed parts of lines written for every group, joined when zkc is compiled.
constexpr JoinedText outside_traits(join({"::", CN::traits})), outside_ftha(join({"::", CN::ftha})),
   outside_msgtype(join({"::", CN::msgtype})), outside_fieldcnt(join({"::", CN::fieldcnt}));
// These close an initialiser that names a common group's table. That table is a variable of the
// namespace, not a class static, hence no "::" in front.
constexpr JoinedText traits_end(join({CN::traits, ");"})), ftha_end(join({CN::ftha, ");"})),
   msgtype_end(join({CN::msgtype, ");"}));
// Calls to the accessors of a nested group's class. The second one brings its own line end, so the
// row's closing brace lands on the next line.
constexpr JoinedText nested_traits(join({"::", CN::get_traits, "(), "})),
   nested_fieldcnt(join({"::", CN::get_fieldcnt, "()\n"}));

/// A group count field's row under noshared ends with the nested group's accessors.
bool has_long_end(const FieldTrait &trait, const Settings &settings)
{
   // write_row and write_rows both ask this, which keeps the form of a row and the counting of
   // rows on a line in step.
   return settings.noshared && trait.has(FieldTrait::is_group);
}

// Writes one row without the separator before it, which is up to write_rows. Field 1128 of type 14
// at position 103, component 112 and flags 0x1a gives "{1128,14,103,112,0x1a}".
void write_row(std::ostream &os, const FieldsByNumber &fields, const FieldTrait &trait, const GenerationContext &ctx)
{
   put_pieces(os, '{', right_aligned(trait.field_number, 4), ',', right_aligned(trait.field_type, 2), ',',
              right_aligned(trait.position, 3), ',', right_aligned(trait.component_index, 3), ",0x",
              lower_hex(trait.flags, 2));
   if (has_long_end(trait, ctx.settings))
   {
      // The nested group's class has the name of its count field, so the row's own number finds
      // it. It needs no qualifier, because names in the initialiser of a class's static are looked
      // up in that class first.
      const std::string &group(field_name(fields, trait.field_number));
      put_pieces(os, ", \n", ctx.indent(2), group, nested_traits, group, nested_fieldcnt, ctx.indent(), '}');
   }
   else
      put_pieces(os, '}');
}

/// The rows in ascending field number, four to a line; a long row end starts a new line.
void write_rows(std::ostream &os, const FieldsByNumber &fields, const FieldTraits &traits, const GenerationContext &ctx)
{
   unsigned on_line(0);
   // Kept apart from on_line, which is 0 both before the first row and after a long one; only in
   // the second case must a comma come first.
   bool first(true);
   for (const FieldTrait &trait : traits)
   {
      if (first)
         put_pieces(os, ctx.indent());
      else if (on_line % 4 == 0)
         put_pieces(os, ",\n", ctx.indent());
      else
         put_pieces(os, ", ");
      first = false;
      write_row(os, fields, trait, ctx);
      // The reset makes the next row start a line and count from there. With a plain, a long and
      // five plain rows, the lines hold two, four and one.
      on_line = has_long_end(trait, ctx.settings) ? 0 : on_line + 1;
   }
   if (!first)
      put_pieces(os, '\n');
}

} // namespace

// The returned frame holds the blocks that are still open, so message and group traits are to be
// written while the caller keeps it.
BlockStack open_traits_source(std::ostream &os, const SchemaModel &model, const GenerationContext &ctx)
{
   write_source_start(os, ctx, GenerationContext::traits_cpp,
                      {GenerationContext::types_hpp, GenerationContext::router_hpp, GenerationContext::classes_hpp});
   BlockStack frame;
   frame.push(engine_namespace(os));
   frame.push(named_namespace(os, ctx.namespace_name));
   line(os);
   line(os, fixed_text(cs_divider));
   if (ctx.settings.noshared)
   {
      line(os, "//");
      line(os, "// Shared groups disabled (--noshared). Static traits are now exposed.");
      line(os, "//");
   }
   else
   {
      line(os, "// Common group traits");
      {
         // The braces around this block end it here, so the common traits are closed off before
         // the message traits start.
         const Block common(anonymous_namespace(os));
         write_common_group_traits(os, model.fields, model.shared_groups, ctx);
      }
      line(os);
   }
   line(os, fixed_text(cs_divider));
   line(os, "// Message traits");
   frame.push(empty_line_at_end(os));
   return frame;
}

// An empty qualifier asks for free variables, as write_common_group_traits does; otherwise the
// definitions are those of class statics, and the message type is left to write_group_traits.
void write_traits_table(std::ostream &os, const FieldsByNumber &fields, const MessageSpec &definition,
                        const std::string &name, const std::string &qualifier, const GenerationContext &ctx)
{
   if (qualifier.empty())
   {
      // the common traits of a variant: its name followed by the name of the member each stands for;
      // local to the traits source, or in the per-message layout defined there for the message sources
      const char *const linkage(ctx.settings.per_message ? "extern " : "");
      // A const at namespace scope is local to its source unless it is declared extern. The share
      // count ends up in a line comment of the generated code, so the brace has to go on a line of
      // its own.
      line(os, linkage, "const FieldTrait ", name, CN::traits, "[] // refs:", definition.share_count);
      line(os, '{');
      write_rows(os, fields, definition.fields, ctx);
      line(os, "};");
      // The count must equal the number of rows just written; both come from definition.fields.
      line(os, linkage, "const FieldTrait_Hash_Array ", name, CN::ftha, '(', name, CN::traits, ", ",
           definition.fields.count(), ");");
      line(os, linkage, "const MsgType ", name, CN::msgtype, '(', quoted(name), ");");
   }
   else
   {
      line(os, "const FieldTrait ", qualifier, name, outside_traits, "[]");
      line(os, '{');
      write_rows(os, fields, definition.fields, ctx);
      line(os, "};");
      line(os, "const FieldTrait_Hash_Array ");
      // The count needs no qualifier: after the declared member's name, lookup starts in the
      // group's own class, which knows itself by name.
      line(os, ctx.indent(), qualifier, name, outside_ftha, '(', qualifier, name, outside_traits, ", ", name,
           outside_fieldcnt, ");");
   }
}

void write_common_group_traits(std::ostream &os, const FieldsByNumber &fields, const SharedGroups &shared,
                               const GenerationContext &ctx)
{
   for (const auto &by_hash : shared)
   {
      const std::string &group(field_name(fields, by_hash.first));
      // Starts again for each group. Of three definitions with the second unique, variants 1 and 3
      // are written, and write_group_traits has to find the same numbers in shared.variant.
      unsigned variant(0);
      for (const auto &definition : by_hash.second)
      {
         ++variant; // unique definitions count too, so the name carries the variant index
         if (!is_common(definition.second))
            continue;
         line(os, fixed_text(cs_divider));
         write_traits_table(os, fields, definition.second, common_traits_name(group, variant), std::string(), ctx);
      }
   }
}

void write_message_traits(std::ostream &os, const FieldsByNumber &fields, const std::string &key,
                          const MessageSpec &message, const GenerationContext &ctx)
{
   // A message without fields gets none of the three definitions.
   if (message.fields.count() == 0)
      return;
   const std::string &name(message.name);
   line(os, fixed_text(cs_divider));
   line(os, "const FieldTrait ", name, outside_traits, "[]");
   line(os, '{');
   write_rows(os, fields, message.fields, ctx);
   line(os, "};");
   line(os, "const FieldTrait_Hash_Array ", name, outside_ftha, '(', name, outside_traits, ", ", name, outside_fieldcnt,
        ");");
   // The type is the key the caller passes, whereas a unique group's type is its name.
   line(os, "const MsgType ", name, outside_msgtype, '(', quoted(key), ");");
}

void write_group_traits(std::ostream &os, const FieldsByNumber &fields, const SharedDefinition &shared, unsigned group,
                        const MessageSpec &parent, const std::string &outer_path, const GenerationContext &ctx)
{
   if (!shared.definition)
      return;
   // The scope the group's class is nested in. With outer path "A" and parent "B" it is "A::B::";
   // with no outer path it is "B::".
   const std::string qualifier((outer_path.empty() ? outer_path : outer_path + "::") + parent.name + "::");
   const std::string &name(field_name(fields, group));
   const std::string path(qualifier + name);
   if (is_common(*shared.definition))
   {
      const std::string variant(common_traits_name(name, shared.variant));
      // For a common group the statics are a pointer and two references to the shared table; for a
      // unique one they are an array and two objects. The class declarations must make the same
      // choice, or these definitions do not match them.
      line(os, "const FieldTrait *", path, outside_traits, '(', variant, traits_end);
      line(os, "const FieldTrait_Hash_Array& ", path, outside_ftha, '(', variant, ftha_end);
      line(os, "const MsgType& ", path, outside_msgtype, '(', variant, msgtype_end);
   }
   else
   {
      write_traits_table(os, fields, *shared.definition, name, qualifier, ctx);
      line(os, "const MsgType ", path, outside_msgtype, '(', quoted(name), ");");
   }
}

} // namespace ZELK
