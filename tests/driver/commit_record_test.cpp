// The commit record's text, and the names it may hold: only the files of an output set, by
// plain name, of the forms that the table of output names gives.

#include <gtest/gtest.h>

#include "driver/commit_record.hpp"
#include "driver/output_name.hpp"

#include <string>

namespace {

// Each row goes through parse_output_name with its default forms. A row with a prefix must split
// into exactly that prefix and ending, and a row without one must be refused, so a new case takes
// one line and no new code.
TEST(OutputName, OnlyTheFilesOfAnOutputSet)
{
   struct Case
   {
      const char *name;
      const char *prefix; // null: no output's file
      // Empty for the output itself, else the ending after its name, as ".p2" in
      // Dorir_traits.cpp.p2. It is null in the refused rows, where it is not read.
      const char *ending;
   } const cases[] = {
      {"Dorir_types.cpp", "Dorir", ""},
      {"Rarera_session.hxx", "Rarera", ""},
      {"_router.hpp", "", ""}, // with -p ''
      {"Dorir_traits.cpp.p2", "Dorir", ".p2"},
      {"Dorir_classes.hpp.old", "Dorir", ".old"},
      {"Dorir_classes.hpp.older", "Dorir", ".older"},
      {"A_types.cpp_types.hpp", nullptr, nullptr}, // a prefix is spelled as an identifier
      {"../Dorir_types.cpp", nullptr, nullptr},
      {"/tmp/Dorir_types.cpp", nullptr, nullptr},
      {"sub/Dorir_types.cpp", nullptr, nullptr},
      {"..", nullptr, nullptr},
      {"notes.txt", nullptr, nullptr},
      {"victim", nullptr, nullptr},
      {"Dorir_types.cpp.bak", nullptr, nullptr},
      {"Dorir_types.cpp.old.p2", nullptr, nullptr},
      {"Dorir_types.c", nullptr, nullptr},
      {"Dorir_types.cpx", nullptr, nullptr},
      {"9lives_types.cpp", nullptr, nullptr},
      {"Dorir-x_types.cpp", nullptr, nullptr},
      {"dorir.xml.p1", nullptr, nullptr},
      {".zkc-commit", nullptr, nullptr},
      {"", nullptr, nullptr},
      // the per-message layout's names, and the record of its set
      {"Dorir_msg_NewOrderSingle.hpp", "Dorir", ""},
      {"Dorir_msg_Quote.hxx.old", "Dorir", ".old"},
      {"Dorir_context.hpp", "Dorir", ""},
      {"Dorir_classes_07.cpp.p2", "Dorir", ".p2"},
      {"Dorir.zkc-set", "Dorir", ""},
      {"Dorir.zkc-set.old", "Dorir", ".old"},
      {"Dorir_classes_17.cpp", nullptr, nullptr},
      {"Dorir_classes_7.cpp", nullptr, nullptr},
      {"Dorir_msg_1x.hpp", nullptr, nullptr},
      {"Dorir_msg_.hpp", nullptr, nullptr},
      {"Dorir.zkc-set.hpp", nullptr, nullptr},
   };
   for (const Case &c : cases)
   {
      SCOPED_TRACE(c.name);
      const auto parsed = ZELK::parse_output_name(c.name);
      // The pointer is tested, not the text: the empty prefix of _router.hpp is a valid one and
      // must still take this branch.
      if (c.prefix)
      {
         // ASSERT and not EXPECT, since the lines below dereference the result. A failure here
         // ends the test, leaving the later rows untried.
         ASSERT_TRUE(parsed);
         EXPECT_EQ(parsed->prefix, c.prefix);
         EXPECT_EQ(parsed->ending, c.ending);
      }
      else
         EXPECT_FALSE(parsed);
   }
}

// A name of the forms of two prefixes' sets belongs to each of them.
TEST(OutputName, ANameOfTwoSets)
{
   // With the prefix Dorir this is the header of a message called types; with Dorir_msg it is the
   // types header. Both readings must hold.
   for (const char *prefix : {"Dorir", "Dorir_msg"})
      EXPECT_TRUE(ZELK::names_output_of("Dorir_msg_types.hpp", prefix)) << prefix;
   EXPECT_TRUE(ZELK::names_output_of("Dorir.zkc-set", "Dorir"));
   // 16 is the highest class file number accepted: the table above refuses 17, and the loop below
   // refuses 00.
   EXPECT_TRUE(ZELK::names_output_of("Dorir_classes_16.cxx", "Dorir"));
   // Only an output's own name counts here, so the .old file is refused although parse_output_name
   // takes it apart. The others fail by a different prefix, an empty or digit-led message word, a
   // directory part, and a number out of range.
   for (const char *name : {"Dorir_types.hpp.old", "Rarera_types.hpp", "Dorir_msg_.hpp", "Dorir_msg_1.hpp",
                            "../Dorir_types.hpp", "Dorir_classes_00.cpp"})
      EXPECT_FALSE(ZELK::names_output_of(name, "Dorir")) << name;
}

// A row that the table gains joins the names without new code, one with a word standing
// for each message among them.
TEST(OutputName, ARowOfTheTableJoins)
{
   // A local copy, so the row added below does not reach the forms that the other tests use.
   ZELK::OutputNameForms forms = ZELK::output_name_forms();
   // Refused before the row is added, which shows that the acceptances below come from the row.
   EXPECT_FALSE(ZELK::parse_output_name("Dorir_each_NewOrderSingle.hpp", forms));
   // The star stands for the message's word, and the .h ending covers both .hpp and .hxx, as the
   // names below show.
   forms.suffixes.push_back("_each_*.h");
   // Among these are an empty prefix, a name holding _each_ twice, which can be split in two
   // places, and a name of an older row, which must go on matching.
   for (const char *name : {"Dorir_each_NewOrderSingle.hpp", "Dorir_each_types.hxx.old", "_each_x.hpp",
                            "Dorir_each_a_each_b.hpp.p2", "Dorir_types.cpp"})
      EXPECT_TRUE(ZELK::parse_output_name(name, forms)) << name;
   // The star's word must be spelled as an identifier: not empty, no slash or dot in it, no digit
   // first.
   for (const char *name : {"Dorir_each_.hpp", "Dorir_each_../x.hpp", "Dorir_each_a.b.hpp", "Dorir_each_1x.hpp"})
      EXPECT_FALSE(ZELK::parse_output_name(name, forms)) << name;
}

TEST(CommitRecord, ItsTextGivesBackThePlan)
{
   // The four outputs cover the four combinations of the two flags, so swapped or merged flags
   // would show.
   const ZELK::CommitPlan plan{{{"Dorir_types.cpp", true, true},
                                {"Dorir_types.hpp", true, false},
                                {"Dorir_traits.cpp", false, true},
                                {"Dorir_router.hpp", false, false}},
                               {"Dorir_session.hpp.p2", "Dorir_session.hpp", "Dorir_session.hpp.old"}};
   const std::string text = ZELK::record_text(plan);
   // The text is compared literally as well as read back, because a mistake made alike in writing
   // and reading would cancel out in the round trip.
   EXPECT_EQ(text, "zkc commit record 1\n"
                   "output YY Dorir_types.cpp\n"
                   "output YN Dorir_types.hpp\n"
                   "output NY Dorir_traits.cpp\n"
                   "output NN Dorir_router.hpp\n"
                   "remove Dorir_session.hpp.p2\n"
                   "remove Dorir_session.hpp\n"
                   "remove Dorir_session.hpp.old\n");
   ZELK::CommitPlan read;
   std::string fault;
   ASSERT_TRUE(ZELK::parse_record(text, read, fault)) << fault;
   // The sizes must agree before the loop indexes both lists by the same i.
   ASSERT_EQ(read.outputs.size(), plan.outputs.size());
   for (std::size_t i = 0; i < plan.outputs.size(); ++i)
   {
      EXPECT_EQ(read.outputs[i].name, plan.outputs[i].name);
      EXPECT_EQ(read.outputs[i].existed, plan.outputs[i].existed) << i;
      EXPECT_EQ(read.outputs[i].backup_existed, plan.outputs[i].backup_existed) << i;
   }
   EXPECT_EQ(read.removed, plan.removed);
}

// A text that is not wholly of the record's form is refused whole, saying what is wrong.
TEST(CommitRecord, AnyOtherTextIsRefused)
{
   // A valid first line, so that the fault in the rows using it lies in what follows.
   const std::string heading = "zkc commit record 1\n";
   struct Case
   {
      // The fault is the whole message expected. A last line without its newline is refused even
      // when its name is valid, and a carriage return counts as part of the name.
      std::string text, fault;
   } const cases[] = {
      {"", "it is empty"},
      {"zkc commit record 2\n", "line 1 is not 'zkc commit record 1'"},
      {heading + "remove ../victim\n", "line 2 names '../victim', which is no file of an output set"},
      {heading + "remove /tmp/Dorir_types.cpp\n",
       "line 2 names '/tmp/Dorir_types.cpp', which is no file of an output set"},
      {heading + "output NN ../victim\n", "line 2 names '../victim', which is no file of an output set"},
      {heading + "remove notes.txt\n", "line 2 names 'notes.txt', which is no file of an output set"},
      {heading + "output YY notes.txt\n", "line 2 names 'notes.txt', which is no file of an output set"},
      {heading + "output YY Dorir_types.cpp.old\n",
       "line 2 names 'Dorir_types.cpp.old', which is no file of an output set"},
      {heading + "output YX Dorir_types.cpp\n", "line 2 is neither an output nor a removal"},
      {heading + "output Y Dorir_types.cpp\n", "line 2 is neither an output nor a removal"},
      {heading + "output YYDorir_types.cpp\n", "line 2 is neither an output nor a removal"},
      {heading + "rename a b\n", "line 2 is neither an output nor a removal"},
      {heading + "\n", "line 2 is neither an output nor a removal"},
      {heading + "output YY Dorir_types.cpp\nremove Dorir_session.hpp", "its last line is cut short"},
      {heading + "remove Dorir_types.cpp\r\n", "line 2 names 'Dorir_types.cpp\r', which is no file of an output set"},
   };
   for (const Case &c : cases)
   {
      SCOPED_TRACE(c.text);
      // Fresh for each row, so that no fault text is carried over from the row before.
      ZELK::CommitPlan plan;
      std::string fault;
      EXPECT_FALSE(ZELK::parse_record(c.text, plan, fault));
      EXPECT_EQ(fault, c.fault);
   }
}

} // namespace
