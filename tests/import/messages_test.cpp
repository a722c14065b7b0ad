// --messages: the header, trailer, session messages and the listed application
// messages stay, the others go, for each kind of input; the list names messages
// by name or msgtype, on the command line or in a file; an unknown entry is an error.

#include "import_fixture.hpp"

namespace {

using namespace importtest;

// Checks that --messages keeps what it lists along with the session messages, which need no
// listing, and drops the other messages. The dictionary test compares the whole output, while the
// Orchestra and Repository test looks for message names and for the counts in the note. The last
// test gives lists that must fail before any output is made. The text below is both put into the
// dictionary and later replaced by empty lines, so the two uses must stay the same to the byte.
const char *const email = "  <message name='Email' msgtype='C' msgcat='app'>\n"
                          "   <field name='Headline' required='Y' />\n"
                          "   <field name='SecurityStatus' required='N' />\n"
                          "  </message>\n";

/// mini.xml with a second application message, Email, which names a field that
/// zkc-import renames (a message SecurityStatus has its name).
std::string dictionary()
{
   std::string text = read_file(source_path("mini.xml"));
   // Both messages go in just before the section's end, so with Heartbeat and News there are four.
   // SecurityStatus is there to clash with the field of the same name.
   text = replaced(text, " </messages>\n",
                   std::string(email) + "  <message name='SecurityStatus' msgtype='f' msgcat='app'>\n"
                                        "   <field name='Headline' required='Y' />\n  </message>\n </messages>\n");
   // Gives MsgType the values C and f of the two added messages. The value C is expected to stay
   // in the output even when Email is dropped.
   text = replaced(text, "   <value enum='B' description='NEWS' />\n",
                   "   <value enum='B' description='NEWS' />\n   <value enum='C' description='EMAIL' />\n"
                   "   <value enum='f' description='SECURITY_STATUS' />\n");
   return replaced(text, "  <field number='148'",
                   "  <field number='965' name='SecurityStatus' type='STRING' />\n  <field number='148'");
}

TEST(Messages, a_dictionary_keeps_the_listed_messages_by_name_or_msgtype)
{
   const fs::path dir = fresh_scratch_dir();
   const std::string input = dictionary();
   write_file(dir / "mini.xml", input);
   // Has an empty line, blanks around a name and a CRLF end, none of which may count as an entry
   // or as part of one. News is given by name and SecurityStatus by its msgtype f.
   write_file(dir / "list.txt", "\n  News \r\nf\n");
   // the reference inside the dropped Email goes with it; the field is renamed all the same
   const std::string renamed =
      replaced(input, "name='SecurityStatus' type='STRING'", "name='SecurityStatusField' type='STRING'");
   // the dropped message's lines stay, empty, so that each element keeps its line
   const std::string expected = with_source_record(replaced(renamed, email, empty_lines_of(email)), "mini.xml");
   // Three ways to list the same two messages, so one expected text serves them all. Email has
   // four lines, and four empty ones take their place.
   for (const char *list : {"News,f", " News , SecurityStatus", "@list.txt"})
   {
      const Outcome run = import_in(dir, std::string("-o out.xml --messages '") + list + "' mini.xml");
      EXPECT_EQ(run.status, 0) << list << run.err;
      EXPECT_EQ(read_file(dir / "out.xml"), expected) << list;
      // The note about the dropped message has no line, as it speaks of the whole file, yet it
      // counts as a change: with the renamed field that makes 2. Heartbeat is the 1 session
      // message, kept though no list names it.
      EXPECT_EQ(run.err,
                "mini.xml: note: --messages keeps 3 of 4 messages (1 session, 2 application): 1 dropped\n"
                "mini.xml:" +
                   std::to_string(line_of(input, "name='SecurityStatus' type")) +
                   ": note: field SecurityStatus renamed SecurityStatusField: a message has its name\n2 changes\n")
         << list;
   }
   // Compiles the file left by the last run of the loop; the comparisons above expect the same
   // text from all three.
   const Outcome zkc = zkc_in(dir, "out.xml");
   EXPECT_EQ(zkc.status, 0) << zkc.err;
   EXPECT_FALSE(has_error(zkc)) << zkc.err;
}

TEST(Messages, an_orchestra_file_and_a_repository_version_keep_the_listed_messages)
{
   const fs::path dir = fresh_scratch_dir();
   write_file(dir / "orchestra.xml", read_file(source_path("orchestra_mini.xml")));
   // This local hides the fixture's path of the same name for the rest of the test. D is a msgtype
   // and keeps NewOrderSingle.
   const Outcome orchestra = import_in(dir, "-o orchestra_z.xml --messages D orchestra.xml");
   ASSERT_EQ(orchestra.status, 0) << orchestra.err;
   const std::string schema = read_file(dir / "orchestra_z.xml");
   EXPECT_EQ(schema.find("<message name='News'"), std::string::npos);
   EXPECT_NE(schema.find("<message name='Heartbeat'"), std::string::npos);
   EXPECT_NE(schema.find("<message name='NewOrderSingle'"), std::string::npos);
   EXPECT_NE(orchestra.err.find("orchestra.xml: note: --messages keeps 2 of 3 messages (1 session, 1 application): 1 "
                                "dropped\n"),
             std::string::npos)
      << orchestra.err;
   EXPECT_EQ(zkc_in(dir, "orchestra_z.xml").status, 0);

   // Leaves the test when the Repository files are absent. It stands after the Orchestra checks so
   // that those run in any case.
   SKIP_WITHOUT(repository / "FIX.4.4");
   const Outcome run =
      import_in(dir, "-o FIX44r.xml --messages NewOrderSingle,8 '" + (repository / "FIX.4.4").string() + "'");
   ASSERT_EQ(run.status, 0) << run.err;
   // NewOrderSingle by name and 8 by msgtype are the 2 application messages; with 8 session
   // messages that is 10, and 93 - 10 = 83 are dropped.
   EXPECT_NE(run.err.find("FIX.4.4: note: --messages keeps 10 of 93 messages (8 session, 2 application): 83 dropped\n"),
             std::string::npos)
      << run.err;
   const Outcome zkc = zkc_in(dir, "-V FIX44r.xml");
   EXPECT_EQ(zkc.status, 0) << zkc.err;
   EXPECT_FALSE(has_error(zkc)) << zkc.err;
}

TEST(Messages, an_entry_that_names_no_message_is_an_error_and_nothing_is_written)
{
   const fs::path dir = fresh_scratch_dir();
   write_file(dir / "mini.xml", dictionary());
   write_file(dir / "list.txt", "News\nEmial\n");
   write_file(dir / "empty.txt", "\n \n");
   const struct
   {
      // An unknown entry in a file is reported at its line there, so Emial gives "list.txt:2". On
      // the command line there is no line to name, and the program's name stands first. A list
      // with only blanks or commas is an error too, rather than a wish to drop all application
      // messages.
      const char *list, *error;
   } cases[] = {
      {"News,Emial", "zkc-import: error: --messages: no message Emial in mini.xml\n1 error\n"},
      {"@list.txt", "list.txt:2: error: no message Emial in mini.xml\n1 error\n"},
      {"@empty.txt", "zkc-import: error: --messages @empty.txt names no message\n1 error\n"},
      {"@missing.txt", "missing.txt: error: cannot read 'missing.txt' (No such file or directory)\n1 error\n"},
      {",", "zkc-import: error: --messages , names no message\n1 error\n"},
   };
   for (const auto &c : cases)
   {
      const Outcome run = import_in(dir, std::string("-o out.xml --messages '") + c.list + "' mini.xml");
      EXPECT_EQ(run.status, 1) << c.list;
      EXPECT_EQ(run.err, c.error) << c.list;
      // All cases share the folder, so an out.xml left by one would fail the later ones as well.
      EXPECT_FALSE(fs::exists(dir / "out.xml")) << c.list;
   }
}

} // namespace
