// The classes source: component names, the message table, the metadata context
// and its C-linkage accessor.

#include "generator/blocks.hpp"
#include "generator/emit.hpp"
#include "generator/generator.hpp"

namespace ZELK {

namespace {

// The empty string takes position 0, so the first component stands at position 1 and the rest
// follow in map order. The index is printed only as a comment and does not place the entry.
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

void write_message_entry(std::ostream &os, const std::string &key, const MessageSpec &message,
                         const GenerationContext &ctx)
{
   // A message Foo with key D and no comment gives { "D", { Type2Type<ns::Foo>(), "Foo" } }. The
   // header and trailer add bool as a second template argument.
   put_pieces(os, ctx.indent(), "{ ", quoted(key), ", { Type2Type<", ctx.namespace_name, "::", message.name,
              is_header_or_trailer(message) ? ", bool>()" : ">()", ", ", quoted(message.name));
   if (message.comment.empty())
      put_pieces(os, " } }");
   else
      put_pieces(os, ",\n", ctx.indent(2), quoted(message.comment), " } }");
}

void write_message_table(std::ostream &os, const MessagesByType &messages, const GenerationContext &ctx)
{
   line(os, "const ", ctx.namespace_name, "::", ctx.settings.prefix, "_BaseMsgEntry::Pair msgpairs[] ");
   line(os, "{");
   // The comma goes before each entry but the first, so none trails the last one.
   bool first(true);
   for (const auto &[key, message] : messages)
   {
      if (!first)
         put_pieces(os, ",\n");
      first = false;
      write_message_entry(os, key, message, ctx);
   }
   put_pieces(os, '\n');
   line(os, "}; // ", messages.size());
}

// Counts only the fields that is_emitted accepts, because the result is passed along with fldpairs
// as its number of entries; fields.size() could be too high.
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
   // A const array at namespace scope is local to its source unless declared extern, so the
   // keyword is needed to reach the one defined elsewhere.
   line(os, "extern const ", ctx.settings.prefix, "_BaseEntry::Pair fldpairs[];");
   line(os);
   line(os, "/// Compiler generated metadata object, accessed through this function.");
   line(os, "const ZKMetaCntx& ctx() // avoid SIOF");
   const Block body(brace_block(os));
   // The generated statics are local to ctx(), so they are built on its first call, in order: bme
   // and be must come before _ctx, which takes both. The size matches msgpairs, which gets one
   // entry per message.
   line(os, ctx.indent(), "static const ", ctx.settings.prefix, "_BaseMsgEntry bme(msgpairs, ", model.messages.size(),
        ");");
   line(os, ctx.indent(), "static const ", ctx.settings.prefix, "_BaseEntry be(fldpairs, ",
        emitted_field_count(model.fields, ctx.settings), ");");
   line(os, ctx.indent(), "static const ZKMetaCntx _ctx(", ctx.version, ", bme, be, cn, ", quoted(ctx.begin_string),
        ");");
   line(os, ctx.indent(), "return _ctx;");
}

} // namespace

void write_classes_source(std::ostream &os, const SchemaModel &model, const GenerationContext &ctx)
{
   // The router header is listed before the classes header because the inline process members
   // there cast to the router class and call it, which needs its full definition.
   write_source_start(os, ctx, GenerationContext::classes_cpp,
                      {GenerationContext::types_hpp, GenerationContext::router_hpp, GenerationContext::classes_hpp});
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
      // Placed after the schema namespace has closed but still inside the engine's, matching the
      // declaration in the classes header.
      const Block linkage(brace_block(os));
      line(os, ctx.indent(), "const ZKMetaCntx& ", ctx.namespace_name, "_ctx() { return ", ctx.namespace_name,
           "::ctx(); }");
   }
   line(os);
}

} // namespace ZELK
