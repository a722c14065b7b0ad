// The router header: its opening, and the class under the noconst and defaulted options.

#include <sstream>

#include "writer_fixture.hpp"

namespace ZELK::testing {
namespace {

// Builds a new run for each call, so options from one case can't carry over to the next, and sets
// both options before the context is made from the settings.
std::string router_text(bool noconst, bool defaulted, const MessagesByType &messages)
{
   ZELK::Run run(dorir_run());
   run.settings.noconst = noconst;
   run.settings.defaulted = defaulted;
   const GenerationContext ctx(dorir_context(run.settings));
   std::ostringstream os;
   write_router_header(os, messages, ctx);
   return os.str();
}

TEST(RouterHeader, DefaultOptions)
{
   MessagesByType messages;
   add_small_messages(messages);
   const std::string text(router_text(false, false, messages));
   // The default result tells admin from application messages: Heartbeat gives true,
   // NewOrderSingle gives false.
   EXPECT_EQ(after_preamble(text, "Dorir_router.hpp"), with_separators(R"(#ifndef ZELK_446F7269725F726F757465722E687070_
#define ZELK_446F7269725F726F757465722E687070_

namespace ZELK {
namespace FIX4400 {

//-
class Dorir_Router : public Router
{
public:
   Dorir_Router() {}
   virtual ~Dorir_Router() {}

   virtual bool operator() (const class Message *msg) const { return false; }
   virtual bool operator() (const class Heartbeat *msg) const { return true; }
   virtual bool operator() (const class NewOrderSingle *msg) const { return false; }
};

} // namespace FIX4400
} // namespace ZELK
#endif // ZELK_446F7269725F726F757465722E687070_
)"));
   // after_preamble strips the opening, so the creation line is looked for separately.
   EXPECT_NE(preamble_of(text, "Dorir_router.hpp").find(fixed_text(cs_generated_by)), std::string::npos);
}

struct OptionCase
{
   bool noconst, defaulted;
   const char *catch_all, *admin, *application;
};

TEST(RouterHeader, NoconstAndDefaulted)
{
   // noconst takes the const off the catch-all and the inline handlers. defaulted replaces the
   // handler bodies with bare declarations, which leaves their definition to the user of the
   // header, while the catch-all keeps its body.
   const OptionCase cases[] = {
      {true, false, "(const class Message *msg) { return false; }", "(const class Heartbeat *msg) { return true; }",
       "(const class NewOrderSingle *msg) { return false; }"},
      {false, true, "(const class Message *msg) const { return false; }", "(const class Heartbeat *msg);",
       "(const class NewOrderSingle *msg);"},
      {true, true, "(const class Message *msg) { return false; }", "(const class Heartbeat *msg);",
       "(const class NewOrderSingle *msg);"},
   };
   MessagesByType messages;
   add_small_messages(messages);
   for (const OptionCase &c : cases)
   {
      // The text runs from the destructor to the closing brace, so a match also proves that no
      // other operator stands before, between or after these three.
      const std::string operators("   virtual bool operator() " + std::string(c.catch_all) +
                                  "\n   virtual bool operator() " + c.admin + "\n   virtual bool operator() " +
                                  c.application + "\n};\n");
      EXPECT_NE(router_text(c.noconst, c.defaulted, messages).find("   virtual ~Dorir_Router() {}\n\n" + operators),
                std::string::npos)
         << "noconst " << c.noconst << " defaulted " << c.defaulted;
   }
}

// These two entries sit in the same map as the messages but aren't routed: the closing brace
// straight after the catch-all shows that neither got an overload.
TEST(RouterHeader, HeaderAndTrailerOnlyGetTheCatchAll)
{
   MessagesByType messages;
   messages.emplace("header", MessageSpec("header", false));
   messages.emplace("trailer", MessageSpec("trailer", false));
   EXPECT_NE(router_text(false, false, messages)
                .find("   virtual bool operator() (const class Message *msg) const { return false; }\n};\n"),
             std::string::npos);
}

} // namespace
} // namespace ZELK::testing
