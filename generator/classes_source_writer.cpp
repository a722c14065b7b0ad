// The classes source: component names, the message table, the metadata context
// and its C-linkage accessor.

#include "generator/emit.hpp"
#include "generator/generator.hpp"

namespace ZELK {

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
   line(os, fixed_text(cs_end_anon_namespace));
   line(os);
   line(os, fixed_text(cs_divider));
}

void write_message_entry(std::ostream &os, const std::string &key, const MessageSpec &message,
                         const GenerationContext &ctx)
{
   os << ctx.indent() << "{ " << quoted(key) << ", { Type2Type<" << ctx.namespace_name << "::" << message.name
      << (is_header_or_trailer(message) ? ", bool>()" : ">()") << ", " << quoted(message.name);
   if (message.comment.empty())
      os << " }";
   else
      os << ",\n" << ctx.indent(2) << quoted(message.comment) << " }";
   os << " }";
}

void write_message_table(std::ostream &os, const MessagesByType &messages, const GenerationContext &ctx)
{
   line(os, "const ", ctx.namespace_name, "::", ctx.settings.prefix, "_BaseMsgEntry::Pair msgpairs[] ");
   line(os, "{");
   bool first(true);
   for (const auto &[key, message] : messages)
   {
      if (!first)
         os << ",\n";
      first = false;
      write_message_entry(os, key, message, ctx);
   }
   os << '\n';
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
   line(os, "{");
   line(os, ctx.indent(), "static const ", ctx.settings.prefix, "_BaseMsgEntry bme(msgpairs, ", model.messages.size(),
        ");");
   line(os, ctx.indent(), "static const ", ctx.settings.prefix, "_BaseEntry be(fldpairs, ",
        emitted_field_count(model.fields, ctx.settings), ");");
   line(os, ctx.indent(), "static const ZKMetaCntx _ctx(", ctx.version, ", bme, be, cn, ", quoted(ctx.begin_string),
        ");");
   line(os, ctx.indent(), "return _ctx;");
   line(os, "}");
   line(os);
   line(os, "} // namespace ", ctx.namespace_name);
}

} // namespace

void write_classes_source_opening(std::ostream &os, const GenerationContext &ctx)
{
   write_source_start(os, ctx, GenerationContext::classes_cpp,
                      {GenerationContext::types_hpp, GenerationContext::router_hpp, GenerationContext::classes_hpp});
   write_namespace_opening(os, ctx.namespace_name);
   line(os, fixed_text(cs_start_anon_namespace));
   line(os);
   line(os, fixed_text(cs_divider));
}

void write_classes_source_middle(std::ostream &os, const SchemaModel &model, const GenerationContext &ctx)
{
   write_component_names(os, model.components, ctx);
   write_message_table(os, model.messages, ctx);
   write_metadata_context(os, model, ctx);
}

void write_classes_source_closing(std::ostream &os, const GenerationContext &ctx)
{
   line(os);
   line(os, "// Compiler generated metadata object accessible outside namespace through this function.");
   line(os, "extern \"C\"");
   line(os, "{");
   line(os, ctx.indent(), "const ZKMetaCntx& ", ctx.namespace_name, "_ctx() { return ", ctx.namespace_name,
        "::ctx(); }");
   line(os, "}");
   line(os);
   line(os, fixed_text(cs_end_namespace));
}

} // namespace ZELK
