// The classes source: component names, the message table, the metadata context
// and its C-linkage accessor.

#include "generator/blocks.hpp"
#include "generator/emit.hpp"
#include "generator/generator.hpp"

namespace ZELK {

const char *const pair_maker = "msgpair";

namespace {

void write_component_names(std::ostream &os, const ComponentsByName &components, const GenerationContext &ctx)
{
   line(os);
   line(os, "const char *cn[] // Component names");
   line(os, "{");
   line(os, ctx.indent(), "\"\",");
   for (const auto &[name, entry] : components)
      line(os, ctx.indent(), quoted(name), ", // ", entry.index);
   line(os, "};");
   line(os);
}

/// The message's entry of the message table, after at.
void write_message_entry(std::ostream &os, const std::string &at, const std::string &key, const MessageSpec &message,
                         const GenerationContext &ctx)
{
   put_pieces(os, at, "{ ", quoted(key), ", { Type2Type<", ctx.namespace_name, "::", message.name,
              is_header_or_trailer(message) ? ", bool>()" : ">()", ", ", quoted(message.name));
   if (message.comment.empty())
      put_pieces(os, " } }");
   else
      put_pieces(os, ",\n", ctx.indent(2), quoted(message.comment), " } }");
}

void write_message_table(std::ostream &os, const MessagesByType &messages, const GenerationContext &ctx)
{
   if (ctx.settings.per_message)
   {
      write_pair_maker_template(os, ctx);
      for (const auto &entry : messages)
         line(os, "class ", entry.second.name, "; template <> ", ctx.settings.prefix, "_BaseMsgEntry::Pair ",
              pair_maker, '<', entry.second.name, ">();");
      line(os);
   }
   line(os, "const ", ctx.namespace_name, "::", ctx.settings.prefix, "_BaseMsgEntry::Pair msgpairs[] ");
   line(os, "{");
   bool first(true);
   for (const auto &[key, message] : messages)
   {
      if (!first)
         put_pieces(os, ",\n");
      first = false;
      if (ctx.settings.per_message) // each entry made in the message's chunk, where its class is whole
         put_pieces(os, ctx.indent(), pair_maker, '<', message.name, ">()");
      else
         write_message_entry(os, ctx.indent(), key, message, ctx);
   }
   put_pieces(os, '\n');
   line(os, "}; // ", messages.size());
}

unsigned emitted_field_count(const FieldsByNumber &fields, const Settings &settings)
{
   unsigned count(0);
   for (const auto &entry : fields)
      count += is_emitted(entry.second, settings);
   return count;
}

void write_metadata_context(std::ostream &os, const SchemaModel &model, const GenerationContext &ctx)
{
   line(os);
   line(os, "extern const ", ctx.settings.prefix, "_BaseEntry::Pair fldpairs[];");
   line(os);
   line(os, "/// Compiler generated metadata object, accessed through this function.");
   line(os, "const ZKMetaCntx& ctx() // avoid SIOF");
   const Block body(brace_block(os));
   line(os, ctx.indent(), "static const ", ctx.settings.prefix, "_BaseMsgEntry bme(msgpairs, ", model.messages.size(),
        ");");
   line(os, ctx.indent(), "static const ", ctx.settings.prefix, "_BaseEntry be(fldpairs, ",
        emitted_field_count(model.fields, ctx.settings), ");");
   line(os, ctx.indent(), "static const ZKMetaCntx _ctx(", ctx.version, ", bme, be, cn, ", quoted(ctx.begin_string),
        ");");
   line(os, ctx.indent(), "return _ctx;");
}

} // namespace

void write_pair_maker_template(std::ostream &os, const GenerationContext &ctx)
{
   line(os, "/// The entry of message M in the message table, made in the source of its class.");
   line(os, "template <typename M> ", ctx.settings.prefix, "_BaseMsgEntry::Pair ", pair_maker, "();");
}

void write_pair_maker(std::ostream &os, const std::string &key, const MessageSpec &message,
                      const GenerationContext &ctx)
{
   line(os);
   line(os, "template <> ", ctx.settings.prefix, "_BaseMsgEntry::Pair ", pair_maker, '<', message.name, ">()");
   const Block body(brace_block(os));
   write_message_entry(os, ctx.indent() + "return ", key, message, ctx);
   line(os, ';');
}

void write_classes_source(std::ostream &os, const SchemaModel &model, const GenerationContext &ctx)
{
   using Out = GenerationContext;
   // in the per-message layout no class is needed whole here: its chunk makes its table entry
   if (ctx.settings.per_message)
      write_source_start(os, ctx, ctx.name(Out::classes_cpp), {ctx.name(Out::types_hpp), ctx.context_header_name()});
   else
      write_source_start(os, ctx, Out::classes_cpp, {Out::types_hpp, Out::router_hpp, Out::classes_hpp});
   const Block engine(engine_namespace(os));
   {
      const Block schema(named_namespace(os, ctx.namespace_name));
      line(os);
      {
         const Block names(anonymous_namespace(os));
         line(os);
         line(os, fixed_text(cs_divider));
         write_component_names(os, model.components, ctx);
      }
      line(os);
      line(os, fixed_text(cs_divider));
      write_message_table(os, model.messages, ctx);
      write_metadata_context(os, model, ctx);
      line(os);
   }
   line(os);
   line(os, "// Compiler generated metadata object accessible outside namespace through this function.");
   line(os, "extern \"C\"");
   {
      const Block linkage(brace_block(os));
      line(os, ctx.indent(), "const ZKMetaCntx& ", ctx.namespace_name, "_ctx() { return ", ctx.namespace_name,
           "::ctx(); }");
   }
   line(os);
}

} // namespace ZELK
