// The session header: a session class for one role and its router, a starting
// point for the application. Written only when a role is chosen.

#include "generator/blocks.hpp"
#include "generator/emit.hpp"
#include "generator/generator.hpp"

namespace ZELK {

namespace {

// The entries carry their own comment signs and are copied unchanged into the generated class,
// where they are hints and declare nothing. Removing the signs from one would turn it into a real
// declaration in each generated session class.
const char *const overridable_session_members[] = {
   "// bool handle_logon(const unsigned seqnum, const ZELK::Message *msg);",
   "// Message *generate_logon(const unsigned heartbeat_interval, const zkString davi=zkString());",
   "// bool handle_logout(const unsigned seqnum, const ZELK::Message *msg);",
   "// Message *generate_logout();",
   "// bool handle_heartbeat(const unsigned seqnum, const ZELK::Message *msg);",
   "// Message *generate_heartbeat(const zkString& testReqID);",
   "// bool handle_resend_request(const unsigned seqnum, const ZELK::Message *msg);",
   "// Message *generate_resend_request(const unsigned begin, const unsigned end=0);",
   "// bool handle_sequence_reset(const unsigned seqnum, const ZELK::Message *msg);",
   "// Message *generate_sequence_reset(const unsigned newseqnum, const bool gapfillflag=false);",
   "// bool handle_test_request(const unsigned seqnum, const ZELK::Message *msg);",
   "// Message *generate_test_request(const zkString& testReqID);",
   "// bool handle_reject(const unsigned seqnum, const ZELK::Message *msg);",
   "// Message *generate_reject(const unsigned seqnum, const char *what);",
   "// bool handle_admin(const unsigned seqnum, const ZELK::Message *msg);",
   "// void modify_outbound(ZELK::Message *msg);",
   "// bool authenticate(SessionID& id, const ZELK::Message *msg);",
};

// The generated router derives from the class that write_router_class emits, named from the same
// prefix, and keeps a reference to its session. Its message operators are written as comments, so
// until the application enables one, the inherited operator answers.
void write_session_router(std::ostream &os, const std::string &session, const std::string &router,
                          const MessagesByType &messages, const GenerationContext &ctx)
{
   line(os, "class ", router, " : public ZELK::", ctx.namespace_name, "::", ctx.settings.prefix, "_Router");
   {
      // The inner scope ends the class body before the blank line that separates it from what
      // follows.
      const Block body(class_body(os));
      // Written ahead of "public:", so the reference is private in the generated class.
      line(os, ctx.indent(), session, "& _session; ");
      line(os);
      line(os, "public:");
      // The constructor just binds the reference. That matters because the session passes *this
      // while it is still being constructed.
      line(os, ctx.indent(), router, "(", session, "& session) : _session(session) {}");
      line(os, ctx.indent(), "virtual ~", router, "() {}");
      line(os);
      line(os, ctx.indent(), "// Override these methods to receive specific message callbacks.");
      for (const auto &entry : messages)
      {
         if (!is_header_or_trailer(entry.second))
            line(os, ctx.indent(), "// bool operator() (const ZELK::", ctx.namespace_name,
                 "::", comment(entry.second.name), " *msg) const;");
      }
   }
   line(os);
}

// The generated session owns its router by value and hands itself to it, so both live equally long
// and the reference inside the router stays valid.
void write_session_class(std::ostream &os, const std::string &session, const std::string &router,
                         const GenerationContext &ctx)
{
   line(os, "class ", session, " : public ZELK::Session");
   {
      const Block body(class_body(os));
      line(os, ctx.indent(), router, " _router; ");
      line(os);
      line(os, "public:");
      // The exact text "server" selects the constructor without a SessionID; another role, such as
      // "client", gets the one that takes sid and passes it on to Session.
      if (ctx.settings.classes == "server")
      {
         line(os, ctx.indent(), session, "(const ZELK::ZKMetaCntx& ctx, ZELK::Persister *persist=0,");
         line(os, ctx.indent(2),
              "ZELK::Logger *logger=0, ZELK::Logger *plogger=0) : Session(ctx, persist, logger, plogger), "
              "_router(*this) {} ");
      }
      else
      {
         line(os, ctx.indent(), session,
              "(const ZELK::ZKMetaCntx& ctx, const ZELK::SessionID& sid, ZELK::Persister *persist=0,");
         line(os, ctx.indent(2),
              "ZELK::Logger *logger=0, ZELK::Logger *plogger=0) : Session(ctx, sid, persist, logger, plogger), "
              "_router(*this) {} ");
      }
      line(os);
      line(os, ctx.indent(), "// Override these methods if required but remember to call the base class method first.");
      for (const char *member : overridable_session_members)
         line(os, ctx.indent(), member);
      line(os);
      line(os, ctx.indent(), "// Override these methods to intercept admin and application methods.");
      line(os, ctx.indent(), "// bool handle_admin(const unsigned seqnum, const ZELK::Message *msg);");
      line(os);
      // Unlike the hints above, this is a live declaration, so the application has to define the
      // method. The sample written below it calls enforce first, and because of the || the message
      // reaches the router only when enforce returns false.
      line(os, ctx.indent(), "bool handle_application(const unsigned seqnum, const ZELK::Message *&msg);");
      line(os, ctx.indent(),
           "/* In your compilation unit, this should be implemented with something like the following:");
      line(os, ctx.indent(), "bool ", session,
           "::handle_application(const unsigned seqnum, const ZELK::Message *&msg)");
      line(os, ctx.indent(), "{");
      line(os, ctx.indent(2), "return enforce(seqnum, msg) || msg->process(_router);");
      line(os, ctx.indent(), "}");
      line(os, ctx.indent(), "*/");
   }
   line(os);
}

} // namespace

// An empty role returns before anything is written, not even the header start. Otherwise the role
// ends both class names: prefix ABC with role server gives ABC_session_server and
// ABC_router_server.
void write_session_header(std::ostream &os, const MessagesByType &messages, const GenerationContext &ctx)
{
   const std::string &role(ctx.settings.classes);
   if (role.empty())
      return;
   const std::string session(ctx.settings.prefix + "_session_" + role);
   const std::string router(ctx.settings.prefix + "_router_" + role);

   const Block guard(header_start(os, ctx, ctx.name(GenerationContext::session_hpp), false));
   line(os, fixed_text(cs_divider));
   line(os, "// ", role, " session and router classes");
   line(os, fixed_text(cs_divider));
   // The router names the session in a reference member and a constructor parameter before the
   // session class exists, which a forward declaration is enough for.
   line(os, "class ", session, ";");
   line(os);
   // The router class has to come before the session class, since the session holds a router by
   // value and needs its complete type.
   write_session_router(os, session, router, messages, ctx);
   line(os, fixed_text(cs_divider));
   write_session_class(os, session, router, ctx);
}

} // namespace ZELK
