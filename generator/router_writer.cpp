// The router header: one virtual call operator per message class.

#include "generator/blocks.hpp"
#include "generator/emit.hpp"
#include "generator/generator.hpp"

namespace ZELK {

namespace {

// With defaulted set the operator is only declared, so its body has to be defined elsewhere before
// the generated class links. Otherwise an inline body is written that returns true for an admin
// message and false for another.
void write_message_operator(std::ostream &os, const MessageSpec &message, const GenerationContext &ctx)
{
   if (ctx.settings.defaulted)
      line(os, ctx.indent(), "virtual bool operator() (const class ", message.name, " *msg);");
   else
      line(os, ctx.indent(), "virtual bool operator() (const class ", message.name, " *msg)",
           ctx.settings.noconst ? "" : " const", " { return ", message.is_admin ? "true" : "false", "; }");
}

} // namespace

void write_router_header(std::ostream &os, const MessagesByType &messages, const GenerationContext &ctx)
{
   // The blocks stay open until the function returns and then end in reverse order: schema
   // namespace, engine namespace, include guard.
   const Block guard(header_start(os, ctx, ctx.name(GenerationContext::router_hpp), true));
   const Block engine(engine_namespace(os)), schema(named_namespace(os, ctx.namespace_name));
   line(os);
   line(os, fixed_text(cs_divider));
   write_router_class(os, messages, ctx);
   line(os);
}

// The class body block lives to the end of the function, so the operators written by the loop fall
// inside the class.
void write_router_class(std::ostream &os, const MessagesByType &messages, const GenerationContext &ctx)
{
   const std::string router(ctx.settings.prefix + "_Router");
   line(os, "class ", router, " : public Router");
   const Block body(class_body(os));
   line(os, "public:");
   line(os, ctx.indent(), router, "() {}");
   line(os, ctx.indent(), "virtual ~", router, "() {}");
   line(os);
   line(os, ctx.indent(), "virtual bool operator() (const class Message *msg) ", ctx.settings.noconst ? "" : "const ",
        "{ return false; }");
   // Header and trailer entries get no operator; write_session_router applies the same test, so
   // the two lists match.
   for (const auto &entry : messages)
      if (!is_header_or_trailer(entry.second))
         write_message_operator(os, entry.second, ctx);
}

} // namespace ZELK
