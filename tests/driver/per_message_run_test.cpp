// zkc -m run as a user runs it: the record of the set names every file the run writes; the
// next run removes the files of a message that left the schema, and a run of the seven files
// those of the layout, by the record alone; a record that is not zkc's is refused whole; with
// -z a change to one message rewrites its own files only.

#include <gtest/gtest.h>

#include "example_folder.hpp"
#include "files_on_disk.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using zkctest::read_file;
using zkctest::write_file;

class PerMessageRun : public zkctest::ExampleFolder
{
protected:
   void SetUp() override
   {
      ExampleFolder::SetUp();
      out = dir / "out";
      fs::create_directories(out);
   }

   /// The names of the output folder.
   std::set<std::string> names() const
   {
      std::set<std::string> found;
      for (const auto &entry : fs::directory_iterator(out))
         found.insert(entry.path().filename().string());
      return found;
   }

   /// The names the record of the set gives, and the record.
   std::set<std::string> recorded() const
   {
      std::istringstream in(read_file(out / "Dorir.zkc-set"));
      std::string line;
      std::getline(in, line);
      EXPECT_EQ(line, "zkc output set 1");
      std::set<std::string> set{"Dorir.zkc-set"};
      while (std::getline(in, line))
         set.insert(line);
      return set;
   }

   /// Each file's modification time.
   std::map<std::string, fs::file_time_type> times() const
   {
      std::map<std::string, fs::file_time_type> found;
      for (const auto &entry : fs::directory_iterator(out))
         found[entry.path().filename().string()] = fs::last_write_time(entry.path());
      return found;
   }

   /// The example with its first text from replaced by to.
   void edit_schema(const std::string &from, const std::string &to)
   {
      std::string text = read_file(dir / "dorir.xml");
      const auto at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      write_file(dir / "dorir.xml", text.replace(at, from.size(), to));
   }

   fs::path out;
};

TEST_F(PerMessageRun, TheRecordNamesTheSetAndTheNextRunRemovesWhatLeftIt)
{
   ASSERT_EQ(zkc("-m -o out dorir.xml").status, 0);
   EXPECT_EQ(names(), recorded());
   EXPECT_EQ(recorded().size(), 6 + 1 + 10 + 16 + 1u); // seven files but the session's, context, messages, chunks
   EXPECT_TRUE(names().count("Dorir_msg_OrderCancelRequest.hpp"));

   // a message that left the schema: its header and that header's backup go with the commit
   ASSERT_EQ(zkc("-m -o out dorir.xml").status, 0);
   edit_schema("<message name='OrderCancelRequest'", "<message name='OrderCancelRequestGone'");
   const zkctest::Outcome renamed = zkc("-m -o out dorir.xml");
   ASSERT_EQ(renamed.status, 0) << renamed.err;
   for (const char *ending : {"", ".old", ".p2"})
      EXPECT_FALSE(names().count(std::string("Dorir_msg_OrderCancelRequest.hpp") + ending)) << ending;
   EXPECT_TRUE(names().count("Dorir_msg_OrderCancelRequestGone.hpp"));
   for (const std::string &name : recorded())
      EXPECT_TRUE(name == "Dorir_msg_OrderCancelRequestGone.hpp" || names().count(name + ".old")) << name;

   // the seven files' run leaves none of the layout's files, nor their backups, nor the record
   ASSERT_EQ(zkc("-o out dorir.xml").status, 0);
   std::set<std::string> seven;
   for (const char *name : zkctest::committed_names)
      for (const char *ending : {"", ".old"})
         seven.insert(name + std::string(ending));
   EXPECT_EQ(names(), seven);
}

TEST_F(PerMessageRun, ARecordThatIsNotZkcsIsRefusedWhole)
{
   const std::string heading = "zkc output set 1\n";
   struct Case
   {
      const char *name;
      std::function<void()> plant;
      std::string what;
   } const cases[] = {
      {"another prefix's file", [&] { write_file(out / "Dorir.zkc-set", heading + "Rarera_types.cpp\n"); },
       "line 2 names 'Rarera_types.cpp', which is no file of the set"},
      {"no file of a set", [&] { write_file(out / "Dorir.zkc-set", heading + "notes.txt\n"); },
       "line 2 names 'notes.txt', which is no file of the set"},
      {"outside", [&] { write_file(out / "Dorir.zkc-set", heading + "../victim\n"); },
       "line 2 names '../victim', which is no file of the set"},
      {"another heading", [&] { write_file(out / "Dorir.zkc-set", "zkc output set 2\nDorir_types.cpp\n"); },
       "line 1 is not 'zkc output set 1'"},
      {"cut", [&] { write_file(out / "Dorir.zkc-set", heading + "Dorir_types.cpp"); }, "its last line is cut short"},
      {"link",
       [&] {
          write_file(dir / "victim", heading + "Dorir_types.cpp\n");
          fs::create_symlink(dir / "victim", out / "Dorir.zkc-set");
       },
       "a symbolic link"},
   };
   for (const Case &c : cases)
      for (const char *layout : {"-m ", ""})
      {
         SCOPED_TRACE(c.name + std::string(", ") + layout);
         fs::remove_all(out);
         fs::create_directories(out);
         write_file(dir / "victim", "victim\n");
         write_file(out / "notes.txt", "notes\n");
         c.plant();
         const std::set<std::string> before = names();
         const zkctest::Outcome run = zkc(std::string(layout) + "-o out dorir.xml");
         EXPECT_EQ(run.status, 1);
         EXPECT_EQ(run.err,
                   "Error: 'out/Dorir.zkc-set' is no record of an output set (" + c.what + "); remove it to go on\n");
         EXPECT_EQ(names(), before);
         EXPECT_TRUE(fs::exists(dir / "victim"));
      }
}

// What stands where a message header goes must be a regular file, as for the seven files.
TEST_F(PerMessageRun, NoRegularFileWhereAMessageHeaderGoes)
{
   fs::create_directories(out / "Dorir_msg_Logon.hpp" / "inside");
   const zkctest::Outcome run = zkc("-m -o out dorir.xml");
   EXPECT_EQ(run.status, 1);
   EXPECT_NE(run.err.find("Error: 'out/Dorir_msg_Logon.hpp' is not a regular file: zkc replaces only regular files\n"),
             std::string::npos)
      << run.err;
   EXPECT_EQ(names(), std::set<std::string>{"Dorir_msg_Logon.hpp"});
}

// With -z an unchanged schema rewrites nothing, and a field more in one message its header
// and its chunk alone.
TEST_F(PerMessageRun, AChangeToOneMessageRewritesItsFilesAlone)
{
   ASSERT_EQ(zkc("-m -z -o out dorir.xml").status, 0);
   auto before = times();
   ASSERT_EQ(zkc("-m -z -o out dorir.xml").status, 0);
   EXPECT_EQ(times(), before);

   // Text is a field of other messages already: the types files stay as they are
   edit_schema("<message name='Logon' msgtype='A' msgcat='admin' comment='Opens a session'>",
               "<message name='Logon' msgtype='A' msgcat='admin' comment='Opens a session'>\n"
               "      <field name='Text' required='N'/>");
   ASSERT_EQ(zkc("-m -z -o out dorir.xml").status, 0);
   std::set<std::string> rewritten;
   for (const auto &[name, time] : times())
      if (!before.count(name) || before.at(name) != time)
         rewritten.insert(name);
   std::string chunk;
   for (const auto &entry : fs::directory_iterator(out))
      if (entry.path().extension() == ".cpp" &&
          read_file(entry.path()).find("#include \"Dorir_msg_Logon.hpp\"\n") != std::string::npos)
         chunk = entry.path().filename().string();
   EXPECT_EQ(rewritten,
             (std::set<std::string>{"Dorir_msg_Logon.hpp", "Dorir_msg_Logon.hpp.old", chunk, chunk + ".old"}));
}

} // namespace
