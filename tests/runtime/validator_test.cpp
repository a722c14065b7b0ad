// The validator that zkc_generate(... VALIDATOR) builds for the tests' schema,
// run as a user runs it: a verdict a line, its statuses, its inputs.

#include "runtime/fixture.hpp"

#include "program_run.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using rttest::header;
using rttest::message;
using rttest::shown;

// Runs the built validator on logs written into an emptied folder and compares its exit status,
// standard output and standard error with what is expected. SetUp has to come first, because write
// and run both work from _dir, so file names in the arguments are relative to it. The statuses
// rank by severity: 0 when the messages pass, 1 when one is rejected, 2 when an input cannot be
// read or an option is unknown.
class Validator : public ::testing::Test
{
protected:
   void SetUp() override { _dir = zkctest::fresh_scratch_dir(); }
   zkctest::Outcome run(const std::string &args) { return zkctest::run_in(_dir, ZKC_VALIDATOR, args); }
   void write(const std::string &name, const std::string &text) { zkctest::write_file(_dir / name, text); }

   std::filesystem::path _dir;
};

TEST_F(Validator, AVerdictALineWithTheStatusOfTheWorst)
{
   const std::string order = message(header("D") + rttest::order_body());
   const std::string unknown = message(header("ZZ"));
   const std::string bad_side = message(header("D") + "11=X|55=A|54=9|60=20240102-10:00:00|38=1|40=1|");
   // SOH, and '|' where a line has no SOH; a log's prefix; blank lines; a line end of \r\n
   write("log", order + "\n" + "2024-01-02 10:00:00.123 IN  " + shown(order) + "\r\n\n   \n" + shown(bad_side) + "\n" +
                   unknown + "\n");
   // Six lines go in and four verdicts come out, since the two blank ones give none; the two
   // rejections set status 1 although the first two messages pass.
   zkctest::Outcome ran = run("log");
   EXPECT_EQ(ran.status, 1) << ran.err;
   EXPECT_EQ(ran.out, "ok D\nok D\n"
                      "reject 5 54 Value is incorrect (out of range) for this tag: Side (54) is '9', which is not one "
                      "of its values\n"
                      "reject 11 35 Invalid MsgType: the schema has no message of type 'ZZ'\n");
   EXPECT_EQ(ran.err, "");

   write("good", order + "\n" + shown(message(header("0"))) + "\n");
   ran = run("good good");
   EXPECT_EQ(ran.status, 0) << ran.err;
   EXPECT_EQ(ran.out, "ok D\nok 0\nok D\nok 0\n");

   // the standard input, and a fault without a tag
   write("odd", "8=FIX.4.4|9=5|35=D|x=1|10=000|\n");
   // The declared BodyLength of 5 covers just 35=D|, while x=1| brings the body to 9 bytes; that
   // fault is reported ahead of the malformed tag x.
   ran = run("- < odd");
   EXPECT_EQ(ran.status, 1);
   EXPECT_EQ(ran.out.substr(0, 9), "reject 5 ") << ran.out; // its BodyLength
   write("odd", shown(message(header("D") + "5x=1|")) + "\n");
   ran = run("< odd");
   EXPECT_EQ(ran.out, "reject 0 - Invalid tag number: '5x' is no tag number (digits, not beginning with 0)\n");
}

TEST_F(Validator, InputsThatCannotBeReadGiveStatusTwo)
{
   write("good", message(header("0")) + "\n");
   // The missing name stands between two readable ones to show that reading goes on past it and
   // that a later success does not lower the status.
   zkctest::Outcome ran = run("good missing good");
   EXPECT_EQ(ran.status, 2);
   EXPECT_EQ(ran.out, "ok 0\nok 0\n");
   EXPECT_NE(ran.err.find("cannot read 'missing' (No such file or directory)"), std::string::npos) << ran.err;
   std::filesystem::create_directory(_dir / "folder");
   ran = run("folder");
   EXPECT_EQ(ran.status, 2);
   EXPECT_NE(ran.err.find("'folder'"), std::string::npos) << ran.err;
   ran = run("--bogus");
   EXPECT_EQ(ran.status, 2);
   EXPECT_NE(ran.err.find("usage: fixture_validator [file...]"), std::string::npos) << ran.err;
   ran = run("--help");
   EXPECT_EQ(ran.status, 0);
   EXPECT_EQ(ran.out.rfind("usage: fixture_validator [file...]\n", 0), 0u) << ran.out;
}

} // namespace
