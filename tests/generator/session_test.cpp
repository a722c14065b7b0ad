// The session header for the server and client roles, and nothing without a role.

#include <sstream>

#include "writer_fixture.hpp"

namespace ZELK::testing {
namespace {

// The role goes into settings.classes and turns up again as the suffix of the generated class
// names; an empty role leaves the result empty.
std::string session_text(const std::string &role)
{
   ZELK::Run run(dorir_run());
   run.settings.classes = role;
   MessagesByType messages;
   add_small_messages(messages);
   const GenerationContext ctx(dorir_context(run.settings));
   std::ostringstream os;
   write_session_header(os, messages, ctx);
   return os.str();
}

// The session class is declared ahead because the router stores a reference to it, while the
// session owns the router as a member and hands it *this. The router's constructor does no more
// than keep that reference, as the session isn't complete at that point. The callbacks in the
// comments list the messages from add_small_messages; handle_application isn't commented out, so
// the user of the header has to define it. In the suggested body, a true result from enforce ends
// the call before process is reached. The blanks after _session;, _router; and the constructor's
// braces are expected output.
const char *const server_body = R"(#ifndef ZELK_446F7269725F73657373696F6E2E687070_
#define ZELK_446F7269725F73657373696F6E2E687070_

//-
// server session and router classes
//-
class Dorir_session_server;

class Dorir_router_server : public ZELK::FIX4400::Dorir_Router
{
   Dorir_session_server& _session; 

public:
   Dorir_router_server(Dorir_session_server& session) : _session(session) {}
   virtual ~Dorir_router_server() {}

   // Override these methods to receive specific message callbacks.
   // bool operator() (const ZELK::FIX4400::Heartbeat *msg) const;
   // bool operator() (const ZELK::FIX4400::NewOrderSingle *msg) const;
};

//-
class Dorir_session_server : public ZELK::Session
{
   Dorir_router_server _router; 

public:
   Dorir_session_server(const ZELK::ZKMetaCntx& ctx, ZELK::Persister *persist=0,
      ZELK::Logger *logger=0, ZELK::Logger *plogger=0) : Session(ctx, persist, logger, plogger), _router(*this) {} 

   // Override these methods if required but remember to call the base class method first.
   // bool handle_logon(const unsigned seqnum, const ZELK::Message *msg);
   // Message *generate_logon(const unsigned heartbeat_interval, const zkString davi=zkString());
   // bool handle_logout(const unsigned seqnum, const ZELK::Message *msg);
   // Message *generate_logout();
   // bool handle_heartbeat(const unsigned seqnum, const ZELK::Message *msg);
   // Message *generate_heartbeat(const zkString& testReqID);
   // bool handle_resend_request(const unsigned seqnum, const ZELK::Message *msg);
   // Message *generate_resend_request(const unsigned begin, const unsigned end=0);
   // bool handle_sequence_reset(const unsigned seqnum, const ZELK::Message *msg);
   // Message *generate_sequence_reset(const unsigned newseqnum, const bool gapfillflag=false);
   // bool handle_test_request(const unsigned seqnum, const ZELK::Message *msg);
   // Message *generate_test_request(const zkString& testReqID);
   // bool handle_reject(const unsigned seqnum, const ZELK::Message *msg);
   // Message *generate_reject(const unsigned seqnum, const char *what);
   // bool handle_admin(const unsigned seqnum, const ZELK::Message *msg);
   // void modify_outbound(ZELK::Message *msg);
   // bool authenticate(SessionID& id, const ZELK::Message *msg);

   // Override these methods to intercept admin and application methods.
   // bool handle_admin(const unsigned seqnum, const ZELK::Message *msg);

   bool handle_application(const unsigned seqnum, const ZELK::Message *&msg);
   /* In your compilation unit, this should be implemented with something like the following:
   bool Dorir_session_server::handle_application(const unsigned seqnum, const ZELK::Message *&msg)
   {
      return enforce(seqnum, msg) || msg->process(_router);
   }
   */
};

#endif // ZELK_446F7269725F73657373696F6E2E687070_
)";

TEST(SessionHeader, ServerRole)
{
   const std::string text(session_text("server"));
   // The body holds the guard as well, so the comparison covers the file from the end of the
   // preamble to its last line.
   EXPECT_EQ(after_preamble(text, "Dorir_session.hpp"), with_separators(server_body));
   // no creation-time line: the separator is followed by the licence block
   EXPECT_EQ(text.find(fixed_text(cs_generated_by)), std::string::npos);
   // The 4 is the length of what follows the divider: a newline, the two characters that open the
   // licence comment, and another newline.
   EXPECT_EQ(text.substr(0, fixed_text(cs_divider).size() + 4), fixed_text(cs_divider) + "\n/*\n");
}

TEST(SessionHeader, ClientRoleTakesASessionId)
{
   // Covers what differs from the server text: the class names, and a constructor that takes a
   // SessionID between the context and the persister and passes it on to Session. The blank before
   // the line end is part of the match.
   const std::string text(after_preamble(session_text("client"), "Dorir_session.hpp"));
   EXPECT_NE(text.find("class Dorir_router_client : public ZELK::FIX4400::Dorir_Router\n"), std::string::npos);
   EXPECT_NE(text.find("   Dorir_session_client(const ZELK::ZKMetaCntx& ctx, const ZELK::SessionID& sid, "
                       "ZELK::Persister *persist=0,\n"
                       "      ZELK::Logger *logger=0, ZELK::Logger *plogger=0) : Session(ctx, sid, persist, logger, "
                       "plogger), _router(*this) {} \n\n"),
             std::string::npos);
   EXPECT_NE(text.find("// client session and router classes\n"), std::string::npos);
   EXPECT_NE(text.find("   bool Dorir_session_client::handle_application("), std::string::npos);
}

// Not even the preamble or the guard is written, so the result is compared with an empty text.
TEST(SessionHeader, NothingWithoutARole) { EXPECT_EQ(session_text(""), ""); }

} // namespace
} // namespace ZELK::testing
