// The router header: one virtual call operator per message class.

#include "generator/emit.hpp"
#include "generator/generator.hpp"

namespace ZELK {

namespace {

void write_message_operator(std::ostream &os, const MessageSpec &message, const GenerationContext &ctx)
{
   os << ctx.indent() << "virtual bool operator() (const class " << message.name << " *msg)";
   if (ctx.settings.defaulted)
      os << ';';
   else
      os << (ctx.settings.noconst ? "" : " const") << " { return " << (message.is_admin ? "true" : "false") << "; }";
   os << '\n';
}

} // namespace

void write_router_opening(std::ostream &os, const GenerationContext &ctx)
{
   write_header_start(os, ctx, ctx.name(GenerationContext::router_hpp), true);
   write_namespace_opening(os, ctx.namespace_name);
   line(os, fixed_text(cs_divider));
}

void write_router_class(std::ostream &os, const MessagesByType &messages, const GenerationContext &ctx)
{
   const std::string router(ctx.settings.prefix + "_Router");
   line(os, "class ", router, " : public Router");
   line(os, "{");
   line(os, "public:");
   line(os, ctx.indent(), router, "() {}");
   line(os, ctx.indent(), "virtual ~", router, "() {}");
   line(os);
   line(os, ctx.indent(), "virtual bool operator() (const class Message *msg) ", ctx.settings.noconst ? "" : "const ",
        "{ return false; }");
   for (const auto &entry : messages)
      if (!is_header_or_trailer(entry.second))
         write_message_operator(os, entry.second, ctx);
   line(os, "};");
   line(os);
   line(os, "} // namespace ", ctx.namespace_name);
   line(os, fixed_text(cs_end_namespace));
   write_header_end(os, ctx.name(GenerationContext::router_hpp));
}

} // namespace ZELK
