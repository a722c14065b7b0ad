// zkc killed (SIGKILL) at every hold point of a run, each change of its commit among them,
// from each starting state (no previous outputs, the outputs only, the outputs and their
// ".old"), and then run again: once the next run has started, the outputs are one whole set
// and so are their ".old" backups, the new ones only when the killed run had renamed every
// output into place. With -z, the outputs whose text is unchanged but for the creation time
// stay as they were, with their backups, and the others are one whole set. In the
// per-message layout the previous set, as its record names it, held a message that has left
// the schema: its files go with the new set, and stay with the previous one.

#include <gtest/gtest.h>

#include "files_on_disk.hpp"
#include "held_run.hpp"
#include "time_scale.hpp"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zkctest::read_file;
using zkctest::write_file;

// for each awaited event on a busy machine, times ZKC_TIME_SCALE on a slower one
const int patience_ms = 120000 * zkctest::time_scale();

struct Case
{
   const char *name;
   std::vector<std::string> options;
   std::vector<std::string> outputs;
   std::vector<std::string> kept = {}; // outputs that hold the run's text already, but for the creation time
   std::string set_record = {};        // with -m: the record of the set, which names its outputs and
   std::string left = {};              // the header of a message of the previous set that left the schema
};

/// The per-message layout's outputs for the example schema, its record last.
std::vector<std::string> per_message_outputs()
{
   std::vector<std::string> names(std::begin(zkctest::committed_names), std::end(zkctest::committed_names));
   names.push_back("Dorir_context.hpp");
   for (const char *message : {"ExecutionReport", "Heartbeat", "Logon", "Logout", "MarketDataSnapshotFullRefresh",
                               "NewOrderSingle", "OrderCancelRequest", "TestRequest", "header", "trailer"})
      names.push_back(std::string("Dorir_msg_") + message + ".hpp");
   for (int n = 1; n <= 16; ++n)
      names.push_back("Dorir_classes_" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".cpp");
   names.push_back("Dorir.zkc-set");
   return names;
}

/// What the previous run left in place of the output name.
std::string previous_text(const Case &c, const std::string &name)
{
   if (name != c.set_record)
      return "previous " + name + "\n";
   std::string text("zkc output set 1\n");
   std::vector<std::string> names(c.outputs);
   names.pop_back(); // the record names the others and the message that left
   names.push_back(c.left);
   std::sort(names.begin(), names.end());
   for (const std::string &each : names)
      text += each + "\n";
   return text;
}

bool is_kept(const Case &c, const std::string &name)
{
   return std::find(c.kept.begin(), c.kept.end(), name) != c.kept.end();
}

/// The text a run with the case's options writes for each kept output, its creation time that
/// of an earlier run.
std::map<std::string, std::string> kept_texts(const Case &c, const fs::path &base, const fs::path &schema)
{
   std::map<std::string, std::string> texts;
   if (c.kept.empty())
      return texts;
   const fs::path earlier = base / "earlier";
   fs::create_directories(earlier);
   std::vector<std::string> words{ZKC_BINARY, "-o", earlier.string()};
   for (const std::string &option : c.options)
      if (option != "-z")
         words.push_back(option);
   words.push_back(schema.string());
   EXPECT_EQ(zkctest::Hold::wait_for(zkctest::spawn(words, environ, base / "earlier.log")), 0)
      << read_file(base / "earlier.log");
   for (const std::string &name : c.kept)
      texts[name] = zkctest::with_creation_time(read_file(earlier / name), "2001-02-03 04:05:06");
   return texts;
}

enum class Start
{
   nothing,         // no previous outputs
   outputs,         // the outputs only
   outputs_and_old, // the outputs and their backups
};

class CommitFault : public ::testing::TestWithParam<std::tuple<Case, Start>>
{
};

TEST_P(CommitFault, KilledAtEveryStepThenRunAgainLeavesWholeSets)
{
   Case c = std::get<0>(GetParam());
   const Start start = std::get<1>(GetParam());
   const bool had = start != Start::nothing, had_old = start == Start::outputs_and_old;
   if (!had)
      c.kept.clear(); // without a current file none is kept
   const fs::path base = zkctest::fresh_scratch_dir();
   const fs::path schema = fs::path(ZKC_SOURCE_DIR) / "examples" / "dorir.xml";
   bool finished = false;
   std::vector<std::string> points;
   const std::map<std::string, std::string> kept = kept_texts(c, base, schema);
   const std::size_t changed = c.outputs.size() - c.kept.size();
   for (int kill_at = 0; !finished; ++kill_at)
   {
      SCOPED_TRACE("killed at hold point " + std::to_string(kill_at));
      const fs::path out = base / "out";
      fs::remove_all(out);
      fs::create_directories(out);
      std::vector<std::string> previous_set(c.outputs);
      if (!c.left.empty())
         previous_set.push_back(c.left);
      for (const std::string &name : previous_set)
      {
         if (had)
            write_file(out / name, is_kept(c, name) ? kept.at(name) : previous_text(c, name));
         if (had_old)
            write_file(out / (name + ".old"), "before that " + name + "\n");
      }
      zkctest::Hold hold(base, patience_ms);
      std::vector<std::string> words{ZKC_HELD_BINARY, "-o", out.string()};
      words.insert(words.end(), c.options.begin(), c.options.end());
      words.push_back(schema.string());
      const pid_t pid = zkctest::spawn(words, hold.environment(), base / "run.log");
      ASSERT_GT(pid, 0);
      int ended = -1;
      std::string point;
      std::size_t placed = 0; // the outputs renamed into place before the kill
      for (int at = 0;; ++at)
      {
         point = hold.next(pid, &ended);
         if (point.empty())
            break;
         if (at == kill_at)
            break;
         for (const std::string &name : c.outputs)
            placed += point == "rename " + name + ".p2 " + name;
         ASSERT_TRUE(hold.release(pid, &ended)) << point;
      }
      if (point.empty())
      {
         // the run went past every point: all have been tried
         ASSERT_EQ(ended, 0) << read_file(base / "run.log");
         finished = true;
      }
      else
      {
         SCOPED_TRACE(point);
         points.push_back(point);
         ASSERT_EQ(kill(pid, SIGKILL), 0);
         EXPECT_EQ(zkctest::Hold::wait_for(pid), 1000 + SIGKILL);
      }
      // the next run settles what the killed one left before anything else, even when
      // it fails at once (here: no such input): the new set only once every output was
      // in place, the previous one else
      const pid_t again =
         zkctest::spawn({ZKC_BINARY, "-o", out.string(), (base / "nosuch.xml").string()}, environ, base / "again.log");
      EXPECT_EQ(zkctest::Hold::wait_for(again), 1) << read_file(base / "again.log");
      const bool now_new = placed == changed;
      for (const std::string &name : c.outputs)
      {
         const std::string text = read_file(out / name), backup = read_file(out / (name + ".old"));
         if (is_kept(c, name))
            EXPECT_EQ(text, kept.at(name)) << name;
         else if (now_new)
            EXPECT_TRUE(!text.empty() && text != previous_text(c, name)) << name;
         else
            EXPECT_EQ(text, had ? previous_text(c, name) : "") << name;
         if (now_new && had && !is_kept(c, name))
            EXPECT_EQ(backup, previous_text(c, name)) << name;
         else
            EXPECT_EQ(backup, had_old ? "before that " + name + "\n" : "") << name;
      }
      if (!c.left.empty())
      {
         // the files of the message that left go with the new set
         EXPECT_EQ(read_file(out / c.left), had && !now_new ? previous_text(c, c.left) : "");
         EXPECT_EQ(read_file(out / (c.left + ".old")), had_old && !now_new ? "before that " + c.left + "\n" : "");
      }
      for (const auto &entry : fs::directory_iterator(out))
      {
         const std::string name = entry.path().filename().string();
         EXPECT_EQ(name.find(".older"), std::string::npos) << name;
         EXPECT_NE(name, ".zkc-commit");
      }
   }
   // the first pass, the temporaries, a step for each output replaced and for each of its
   // files that existed, and one for each kept
   EXPECT_GE(points.size(), 2 + (1 + had + had_old) * changed + c.kept.size());
}

const Case cases[] = {
   {"WithoutRole", {}, {std::begin(zkctest::committed_names), std::end(zkctest::committed_names)}},
   {"ClientRole",
    {"-c", "client"},
    {"Dorir_types.cpp", "Dorir_types.hpp", "Dorir_traits.cpp", "Dorir_classes.cpp", "Dorir_classes.hpp",
     "Dorir_router.hpp", "Dorir_session.hpp"}},
   {"IfChangedSomeKept",
    {"-z", "-c", "client"},
    {"Dorir_types.cpp", "Dorir_types.hpp", "Dorir_traits.cpp", "Dorir_classes.cpp", "Dorir_classes.hpp",
     "Dorir_router.hpp", "Dorir_session.hpp"},
    {"Dorir_types.hpp", "Dorir_classes.cpp", "Dorir_session.hpp"}},
   {"PerMessage", {"-m"}, per_message_outputs(), {}, "Dorir.zkc-set", "Dorir_msg_Gone.hpp"},
};

std::string case_name(const ::testing::TestParamInfo<std::tuple<Case, Start>> &info)
{
   const char *const starts[] = {"NoPreviousOutputs", "OutputsOnly", "OutputsAndOld"};
   return std::string(std::get<0>(info.param).name) + starts[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Commits, CommitFault,
                         ::testing::Combine(::testing::ValuesIn(cases),
                                            ::testing::Values(Start::nothing, Start::outputs, Start::outputs_and_old)),
                         case_name);

} // namespace
