// Included at the end of a translation unit that includes the generated
// headers and the session header: defines handle_application as the session
// header's comment suggests, and routes every message of the schema through
// the session, whose router must accept exactly the admin messages.
// ZKC_SESSION_CLASS names the session class; ZKC_SESSION_SERVER selects the
// server constructor.

#include <cstdio>
#include <memory>
#include <string>

bool ZKC_SESSION_CLASS::handle_application(const unsigned seqnum, const ZELK::Message *&msg)
{
   return enforce(seqnum, msg) || msg->process(_router);
}

int session_check(const ZELK::ZKMetaCntx &ctx)
{
#ifdef ZKC_SESSION_SERVER
   ZKC_SESSION_CLASS session(ctx);
#else
   ZKC_SESSION_CLASS session(ctx, ZELK::SessionID());
#endif
   int failures = 0;
   for (std::size_t i = 0; i < ctx._bme._length; ++i)
   {
      const ZELK::MsgTable::Pair &pair = ctx._bme._pairs[i];
      if (pair.second._is_record || !pair.second._create)
         continue;
      std::unique_ptr<ZELK::MessageBase> made(pair.second._create());
      const ZELK::Message *msg = dynamic_cast<const ZELK::Message *>(made.get());
      if (!msg)
         continue; // the check program reports it
      const bool admin = msg->is_admin();
      if (session.handle_application(1, msg) != admin)
      {
         std::fprintf(stderr, "check: message '%s': the session router returns %s for an %s message\n", pair.first,
                      admin ? "false" : "true", admin ? "admin" : "application");
         ++failures;
      }
   }
   return failures;
}
