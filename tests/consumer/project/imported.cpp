// A program built on a schema that zkc-import made: it reaches the generated
// code through its context alone (CONSUMER_NS names the schema's namespace)
// and makes every message of it.

#include <zelk/message.hpp>

#include <cstdio>
#include <memory>

#ifndef CONSUMER_NS
#error "CONSUMER_NS must name the schema namespace"
#endif

#define CONSUMER_CAT2(a, b) a##b
#define CONSUMER_CAT(a, b) CONSUMER_CAT2(a, b)
#define CONSUMER_STRING2(a) #a
#define CONSUMER_STRING(a) CONSUMER_STRING2(a)

namespace ZELK {
extern "C" const ZKMetaCntx &CONSUMER_CAT(CONSUMER_NS, _ctx)();
}

int main()
{
   const ZELK::ZKMetaCntx &ctx = ZELK::CONSUMER_CAT(CONSUMER_NS, _ctx)();
   unsigned messages = 0;
   for (std::size_t i = 0; i < ctx._bme._length; ++i)
   {
      const ZELK::MsgTable::Pair &pair = ctx._bme._pairs[i];
      if (pair.second._is_record || !pair.second._create)
         continue;
      std::unique_ptr<ZELK::MessageBase> made(pair.second._create());
      if (made)
         ++messages;
   }
   std::printf("%s: %u messages\n", CONSUMER_STRING(CONSUMER_NS), messages);
   return messages > 0 ? 0 : 1;
}
