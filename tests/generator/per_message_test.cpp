// The per-message layout (-m) of the small schema of two_passes.hpp, through both passes
// into memory: the files of the set, the texts that are the layout's own, and those that
// stay the seven files'.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "two_passes.hpp"

using namespace ZELK;
using namespace ZELK::testing_support;

namespace {

/// The further outputs of the layout, in memory, in the order they were opened.
class StringSink : public OutputSink
{
public:
   // Hands out one new stream for each name and keeps it in texts, so the stream belongs to the
   // sink and the caller gets no more than a reference.
   std::ostream &open(const std::string &final_name) override
   {
      // Does not stop the test: after the failure is recorded, the new stream takes the place of
      // the old one and its text is lost.
      EXPECT_EQ(0u, texts.count(final_name)) << final_name << " opened twice";
      names.push_back(final_name);
      auto &stream(texts[final_name]);
      stream = std::make_unique<std::ostringstream>();
      ++open_now;
      // The highest number of outputs open at one time, which a test can check after they have
      // been closed.
      most_open = std::max(most_open, open_now);
      return *stream;
   }
   // Lowers the count without looking at which stream is meant. The stream itself is kept, because
   // the tests read its text after the compile.
   void close(std::ostream &) override { --open_now; }

   // The masked text of one output. An unknown name is reported as a failure and gives an empty
   // text, so the test can go on without touching the end iterator.
   std::string text(const std::string &name) const
   {
      const auto found(texts.find(name));
      EXPECT_NE(found, texts.end()) << "no " << name;
      return found == texts.end() ? std::string() : masked(found->second->str());
   }

   // Keeps the order of opening, which texts loses because a map sorts by name.
   std::vector<std::string> names;
   std::map<std::string, std::unique_ptr<std::ostringstream>> texts;
   int open_now = 0, most_open = 0;
};

class PerMessage : public TwoPasses
{
protected:
   // Compiles with -m into an empty sink. The setting and the sink have to be in place before
   // compile, which writes to both the sink and the outputs of ctx.
   void compile_per_message(const std::string &schema)
   {
      run.settings.per_message = true;
      // A test may call this twice; without a new sink, the second run would open names that are
      // already there and fail.
      sink = StringSink();
      // A plain pointer to the member below, which lives as long as the fixture.
      ctx.sink = &sink;
      compile(schema);
   }

   // The opening lines that a file of the layout should begin with. They contain the creation
   // time, so a text built from them has to be masked before it is compared.
   std::string preamble_of(const std::string &name, bool header)
   {
      std::ostringstream os;
      write_file_preamble(os, ctx, name, header, true);
      return os.str();
   }

   // The include lines that a chunk is expected to have between its preamble and the headers of
   // the schema.
   std::string includes()
   {
      std::ostringstream engine;
      write_engine_includes(engine, ctx);
      return fixed_text(cs_generated_includes) + "\n" + engine.str();
   }

   StringSink sink;
};

// The body of one message header. The constructor, process, create_nested_group and create_group
// are declared here without a body, as their definitions belong in the chunk; the static getters
// stay inline. The hash is written out, so a change in the way groups are hashed has to be carried
// over to this text.
const char *const execution_report_header = R"(#include "Dorir_types.hpp"
#include "Dorir_context.hpp"

namespace ZELK {
namespace FIX4400 {

$SEP
/// ExecutionReport (8), application, 2 fields, 1 group.
class ExecutionReport : public Message
{
   static ZK_FIX4400_API const FieldTrait _traits[];
   static ZK_FIX4400_API const FieldTrait_Hash_Array _ftha; 
   static ZK_FIX4400_API const MsgType _msgtype;
   static ZK_FIX4400_API const unsigned _fieldcnt = 2;

public:
   explicit ExecutionReport(bool deepctor=true);
   ~ExecutionReport() = default;
   bool process(Router& rt) const;

   static const MsgType& get_msgtype() { return _msgtype; }
   static const FieldTrait *get_traits() { return _traits; };
   static const unsigned get_fieldcnt() { return _fieldcnt; };
   GroupBase *create_nested_group(unsigned short fnum) const;

   /// NoPartyIDs (453), application, 2 fields, 0 groups, shares static data, hash: 0x233b1e54
   // ExecutionReport::NoPartyIDs
   class NoPartyIDs : public GroupBase // depth: 1
   {
      static ZK_FIX4400_API const FieldTrait *_traits;
      static ZK_FIX4400_API const FieldTrait_Hash_Array& _ftha;
      static ZK_FIX4400_API const MsgType& _msgtype;
      static const unsigned _fieldcnt = 2;

   public:
      enum { _fnum = 453 };

      NoPartyIDs() : GroupBase(_fnum) {}
      ~NoPartyIDs() = default;
      MessageBase *create_group(bool deepctor) const;

      static const MsgType& get_msgtype() { return _msgtype; }
      static const FieldTrait *get_traits() { return _traits; };
      static const unsigned get_fieldcnt() { return _fieldcnt; };
   };
};

$SEP

} // namespace FIX4400
} // namespace ZELK
)";

// what the chunk of ExecutionReport (and NewOrderSingle) holds after its includes
const char *const execution_report_source = R"(namespace ZELK {
namespace FIX4400 {

// Common group traits, defined in the traits source
extern const FieldTrait NoPartyIDsV1_traits[];
extern const FieldTrait_Hash_Array NoPartyIDsV1_ftha;
extern const MsgType NoPartyIDsV1_msgtype;
$SEP
const FieldTrait ExecutionReport::_traits[]
{
   {  11,15,  1,  0,0x04}, { 453, 1,  2,  1,0x1c}
};
const FieldTrait_Hash_Array ExecutionReport::_ftha(ExecutionReport::_traits, ExecutionReport::_fieldcnt);
const MsgType ExecutionReport::_msgtype("8");

ExecutionReport::ExecutionReport(bool deepctor) : Message(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha)
{
   if (deepctor)
      _groups.insert({453, new NoPartyIDs });
}
bool ExecutionReport::process(Router& rt) const { return (static_cast<Dorir_Router&>(rt))(this); }

GroupBase *ExecutionReport::create_nested_group(unsigned short fnum) const
   { return fnum == 453 ? new NoPartyIDs : nullptr; }
$SEP
const FieldTrait *ExecutionReport::NoPartyIDs::_traits(NoPartyIDsV1_traits);
const FieldTrait_Hash_Array& ExecutionReport::NoPartyIDs::_ftha(NoPartyIDsV1_ftha);
const MsgType& ExecutionReport::NoPartyIDs::_msgtype(NoPartyIDsV1_msgtype);

MessageBase *ExecutionReport::NoPartyIDs::create_group(bool) const { return new MessageBase(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha); }
$SEP
const FieldTrait NewOrderSingle::_traits[]
{
   {  11,15,  1,  0,0x05}, {  54, 7,  3,  0,0x05}, { 453, 1,  2,  1,0x1c}
};
const FieldTrait_Hash_Array NewOrderSingle::_ftha(NewOrderSingle::_traits, NewOrderSingle::_fieldcnt);
const MsgType NewOrderSingle::_msgtype("D");

NewOrderSingle::NewOrderSingle(bool deepctor) : Message(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha)
{
   if (deepctor)
      _groups.insert({453, new NoPartyIDs });
}
bool NewOrderSingle::process(Router& rt) const { return (static_cast<Dorir_Router&>(rt))(this); }

GroupBase *NewOrderSingle::create_nested_group(unsigned short fnum) const
   { return fnum == 453 ? new NoPartyIDs : nullptr; }
$SEP
const FieldTrait *NewOrderSingle::NoPartyIDs::_traits(NoPartyIDsV1_traits);
const FieldTrait_Hash_Array& NewOrderSingle::NoPartyIDs::_ftha(NoPartyIDsV1_ftha);
const MsgType& NewOrderSingle::NoPartyIDs::_msgtype(NoPartyIDsV1_msgtype);

MessageBase *NewOrderSingle::NoPartyIDs::create_group(bool) const { return new MessageBase(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha); }
$SEP

} // namespace FIX4400
} // namespace ZELK
)";

// Checks the complete set of files, the order and number of open outputs, and then the full text
// of one message header and of the chunk that defines its members.
TEST_F(PerMessage, OneHeaderPerMessageAndTheSourcesInChunks)
{
   compile_per_message(sample_schema);
   EXPECT_EQ("", err);
   EXPECT_EQ(0u, run.diagnostics.errors);

   // the context header first, then each chunk, the headers of its messages opened as it goes
   std::set<std::string> expected{"Dorir_context.hpp"};
   // Chunks are numbered from 1, and each of them is expected whether or not a message falls into
   // it, so the list of source files does not depend on the schema.
   for (unsigned n = 1; n <= GenerationContext::chunk_count; ++n)
      expected.insert(ctx.chunk_name(n));
   for (const char *message : {"header", "trailer", "Heartbeat", "NewOrderSingle", "ExecutionReport", "Quote"})
      expected.insert("Dorir_msg_" + std::string(message) + ".hpp");
   // As sets, the two sides say nothing about order or repetition. The next check covers the first
   // name, and open itself reports a name used twice.
   EXPECT_EQ(expected, std::set<std::string>(sink.names.begin(), sink.names.end()));
   EXPECT_EQ("Dorir_context.hpp", sink.names.front());
   // Each output that was opened has been closed again by the end of the compile.
   EXPECT_EQ(0, sink.open_now);
   EXPECT_EQ(2, sink.most_open); // a chunk and the header of one of its messages

   const std::string header("Dorir_msg_ExecutionReport.hpp"), header_guard(guard_macro(header));
   // Put together from preamble, guard, body and closing guard line, then masked like the text on
   // the other side.
   EXPECT_EQ(masked(preamble_of(header, true) + "#ifndef " + header_guard + "\n#define " + header_guard + "\n\n" +
                    expand(execution_report_header) + "#endif // " + header_guard + "\n"),
             sink.text(header));

   const std::string chunk(ctx.chunk_name(chunk_of("ExecutionReport")));
   // The chunk holds two messages, so it includes two message headers, in the same order in which
   // their definitions follow.
   EXPECT_EQ(masked(preamble_of(chunk, false) + includes() +
                    "#include \"Dorir_types.hpp\"\n#include \"Dorir_router.hpp\"\n#include \"Dorir_context.hpp\"\n" +
                    "#include \"Dorir_msg_ExecutionReport.hpp\"\n#include \"Dorir_msg_NewOrderSingle.hpp\"\n" +
                    expand("$SEP\n" + std::string(execution_report_source))),
             sink.text(chunk));
   // The expected chunk text takes this for granted. If the spread of names over the chunks
   // changes, this line tells why the comparison above failed.
   EXPECT_EQ(chunk_of("ExecutionReport"), chunk_of("NewOrderSingle"));
}

// In this layout the classes header holds no class, just includes, so code that includes it still
// gets the whole set of messages.
TEST_F(PerMessage, TheClassesHeaderIncludesEveryMessageHeader)
{
   compile_per_message(sample_schema);
   const std::string guard_name(guard(GenerationContext::classes_hpp));
   // The includes follow the message types and not the names: Heartbeat is 0, ExecutionReport 8
   // and NewOrderSingle D, with header and trailer at the end.
   EXPECT_EQ(masked(preamble(GenerationContext::classes_hpp, true) + "#ifndef " + guard_name + "\n#define " +
                    guard_name +
                    "\n\n#include \"Dorir_context.hpp\"\n"
                    "#include \"Dorir_msg_Heartbeat.hpp\"\n"
                    "#include \"Dorir_msg_ExecutionReport.hpp\"\n"
                    "#include \"Dorir_msg_NewOrderSingle.hpp\"\n"
                    "#include \"Dorir_msg_Quote.hpp\"\n"
                    "#include \"Dorir_msg_header.hpp\"\n"
                    "#include \"Dorir_msg_trailer.hpp\"\n"
                    "\n#endif // " +
                    guard_name + "\n"),
             output(GenerationContext::classes_hpp));

   // the context header is the seven files' classes header up to its first class
   std::ostringstream context;
   {
      // As with the classes header, the closing lines are written when frame goes out of scope, so
      // the block must end before context is read.
      const BlockStack frame(open_context_declarations(context, ctx, "Dorir_context.hpp"));
   }
   EXPECT_EQ(masked(context.str()), sink.text("Dorir_context.hpp"));
   const std::string context_text(sink.text("Dorir_context.hpp"));
   EXPECT_NE(std::string::npos, context_text.find("ZK_FIX4400_API const ZKMetaCntx& ctx();\nclass Dorir_Router;\n"))
      << context_text;

   // the common group traits, defined once for every chunk
   const std::string traits(output(GenerationContext::traits_cpp));
   // A const object at namespace scope is local to its source file unless it is declared extern,
   // and the chunks refer to this table from other files. The 2 stands for its use in
   // ExecutionReport and in NewOrderSingle.
   EXPECT_NE(std::string::npos, traits.find("extern const FieldTrait NoPartyIDsV1_traits[] // refs:2\n")) << traits;
   // An unnamed namespace would hide the common tables from the chunks, just as a missing extern
   // would.
   EXPECT_EQ(std::string::npos, traits.find("namespace {")) << traits;
   // The tables that belong to a class are defined in the chunk of their message, so no such
   // definition may be left in this file.
   EXPECT_EQ(std::string::npos, traits.find("::_traits")) << traits;
}

TEST_F(PerMessage, TheTypesRouterSessionAndClassesSourceAreTheSevenFilesOwn)
{
   // Without a role the session header is empty, and comparing it would prove nothing.
   run.settings.classes = "client";
   compile(sample_schema);
   std::map<GenerationContext::Output, std::string> seven;
   // The classes header and the traits source are left out, since their content does differ
   // between the two layouts.
   for (auto which : {GenerationContext::types_cpp, GenerationContext::types_hpp, GenerationContext::router_hpp,
                      GenerationContext::session_hpp, GenerationContext::classes_cpp})
      seven[which] = output(which);
   next_run();
   compile_per_message(sample_schema);
   for (const auto &[which, text] : seven)
      EXPECT_EQ(text, output(which)) << ctx.name(which);
}

// A new message must leave the files of the others as they were, so that adding one does not force
// a rebuild of sources that have nothing to do with it.
TEST_F(PerMessage, AMessageAddedChangesNoOtherMessagesFiles)
{
   // Ends with the start of the Quote tag because it takes the place of exactly that text; the new
   // message thus lands in front of Quote.
   const std::string test_request("<message name='TestRequest' msgtype='1' msgcat='admin'>"
                                  "<field name='TestReqID' required='Y'/></message>\n"
                                  "    <message name='Quote'"),
      value("<value enum='0' description='HEARTBEAT'/><value enum='1' description='TEST_REQUEST'/>");
   compile_per_message(sample_schema);
   // Copied out as strings because the second compile replaces the sink and the streams in it.
   std::map<std::string, std::string> before;
   for (const auto &entry : sink.texts)
      before[entry.first] = sink.text(entry.first);

   next_run();
   compile_per_message(replaced(replaced(sample_schema, "<message name='Quote'", test_request),
                                "<value enum='0' description='HEARTBEAT'/>", value));
   EXPECT_EQ(0u, run.diagnostics.errors) << err;
   // the types, router and classes files name every message; each message's own files do not
   const std::string added("Dorir_msg_TestRequest.hpp"), its_chunk(ctx.chunk_name(chunk_of("TestRequest")));
   // One more file and not two: the header of TestRequest is new, while its chunk was already
   // written in the first run.
   EXPECT_EQ(before.size() + 1, sink.texts.size());
   // For the new header, the lookup in before creates an empty entry, which differs from the text
   // just written. Its chunk is compared with its earlier text and has to differ as well.
   for (const auto &entry : sink.texts)
      if (entry.first == added || entry.first == its_chunk)
         EXPECT_NE(before[entry.first], sink.text(entry.first)) << entry.first;
      else
         EXPECT_EQ(before[entry.first], sink.text(entry.first)) << entry.first;
}

// No message name gives the name of another file of the set, nor another message's; with -e too.
TEST(PerMessageNames, NoMessageNameGivesAnotherFilesName)
{
   for (unsigned extension : {0u, 1u})
   {
      Settings settings;
      settings.extension = extension;
      // Made after the extension is set, so that the names are formed with it.
      const GenerationContext ctx(settings);
      std::set<std::string> fixed{ctx.context_header_name()};
      for (int i = 0; i < GenerationContext::count; ++i)
         fixed.insert(ctx.name(static_cast<GenerationContext::Output>(i)));
      for (unsigned n = 1; n <= GenerationContext::chunk_count; ++n)
         EXPECT_TRUE(fixed.insert(ctx.chunk_name(n)).second) << ctx.chunk_name(n);
      // The names of the ordinary outputs went in without a check, so a clash among them or with
      // the context header shows up here as a set that is too small.
      EXPECT_EQ(GenerationContext::count + 1 + GenerationContext::chunk_count, fixed.size());
      std::set<std::string> headers;
      // Mostly words that also occur in the names of the other files, chosen to provoke a clash,
      // among them one that looks like a numbered classes file.
      for (const char *message : {"types", "router", "classes", "session", "traits", "context", "classes_01", "msg",
                                  "msg_types", "_types", "header", "trailer", "Dorir", "x"})
      {
         const std::string name(ctx.message_header_name(message));
         EXPECT_EQ(0u, fixed.count(name)) << name;
         EXPECT_TRUE(headers.insert(name).second) << name;
         // A slash would put the file into another directory, out of reach of the plain include
         // lines.
         EXPECT_EQ(name.find('/'), std::string::npos) << name;
      }
   }
}

// Two messages whose names differ just in letter case are fine as classes in one file, but not as
// two files where the file system ignores case.
TEST_F(PerMessage, NamesThatOneFileSystemMakesOneAreRefused)
{
   // Adds heartbeat next to the existing Heartbeat, with a type of its own and the enum value for
   // it, so that the names are the single point of conflict.
   const std::string schema(replaced(
      replaced(sample_schema, "<message name='Quote'",
               "<message name='heartbeat' msgtype='1' msgcat='admin'><field name='TestReqID' required='Y'/></message>\n"
               "    <message name='Quote'"),
      "<value enum='0' description='HEARTBEAT'/>",
      "<value enum='0' description='HEARTBEAT'/><value enum='1' description='TEST_REQUEST'/>"));
   compile(schema);
   EXPECT_EQ(0u, run.diagnostics.errors) << err; // the seven files hold both classes

   next_run();
   compile_per_message(schema);
   // The line number counts in the changed schema, so lines added to or removed from the sample
   // ahead of this message mean a new number here.
   EXPECT_EQ("sample.xml:24: error: message 'heartbeat' (1) and message 'Heartbeat' (0) would be written to "
             "'Dorir_msg_heartbeat.hpp' and 'Dorir_msg_Heartbeat.hpp', one file where letter case is not told "
             "apart (-m)\n",
             err);
   EXPECT_EQ(1u, run.diagnostics.errors);
}

} // namespace
