// The session that generated session classes derive from, declared so that the
// session header of zkc -c compiles: the runtime has no transport and no
// session layer (logon, sequence numbers, resend, persistence). enforce()
// handles no message, so that handle_application() as the session header
// suggests routes every message to the application's router.
#ifndef ZKC_RUNTIME_SESSION_HPP_
#define ZKC_RUNTIME_SESSION_HPP_

#include "logger.hpp"
#include "message.hpp"

namespace ZELK {

class SessionID
{
};

class Persister
{
public:
   virtual ~Persister() = default;
};

class Session
{
public:
   /// Server role.
   Session(const ZKMetaCntx &ctx, Persister *, Logger *, Logger *) : _ctx(ctx) {}
   /// Client role.
   Session(const ZKMetaCntx &ctx, const SessionID &, Persister *, Logger *, Logger *) : _ctx(ctx) {}
   Session(const Session &) = delete;
   Session &operator=(const Session &) = delete;
   virtual ~Session() = default;

protected:
   /// True when the message was handled as a session-level one: never here.
   bool enforce(const unsigned, const Message *) const { return false; }

   const ZKMetaCntx &_ctx;
};

} // namespace ZELK

#endif
