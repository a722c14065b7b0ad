// The session that generated session classes derive from; an application
// includes it beside the generated session header.
#ifndef ZK_TEST_ENGINE_SESSION_HPP_
#define ZK_TEST_ENGINE_SESSION_HPP_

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
   Session(const ZKMetaCntx &ctx, Persister *persist, Logger *logger, Logger *plogger) : _ctx(ctx) {}
   /// Client role.
   Session(const ZKMetaCntx &ctx, const SessionID &sid, Persister *persist, Logger *logger, Logger *plogger) : _ctx(ctx)
   {
   }
   Session(const Session &) = delete;
   Session &operator=(const Session &) = delete;
   virtual ~Session() = default;

protected:
   /// True when the message was handled as a session-level one.
   bool enforce(const unsigned seqnum, const Message *msg) const { return false; }

   const ZKMetaCntx &_ctx;
};

} // namespace ZELK

#endif
