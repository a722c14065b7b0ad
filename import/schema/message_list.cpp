/*
 * Reads the list of messages to keep, from the option's text or a file, and cuts a schema record
 * down to them. read_message_list fills the entries, each with the place it came from, so that a
 * later error can point there. keep_listed_messages then copies names, msgtypes and admin flags
 * out of the record, has select_listed_messages mark what stays, notes the counts and moves the
 * marked messages into a new list. The record changes only once every entry has matched.
 */
#include "import/schema/message_list.hpp"

#include <cerrno>
#include <fstream>

#include "common/diagnostics.hpp"
#include "engine/utilities.hpp"
#include "import/schema/record.hpp"
#include "import/schema/report.hpp"

namespace ZELK {

namespace {

std::string trimmed(const std::string &text)
{
   // The carriage return is a blank too, since getline leaves one at the end of each line of a
   // file with CRLF line ends.
   const char *const blanks = " \t\r";
   const auto begin = text.find_first_not_of(blanks);
   if (begin == std::string::npos)
      return std::string();
   return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

bool read_list_file(const std::string &path, std::vector<ListedMessage> &list, Report &report)
{
   const std::string name(base_name_of_path(path));
   // Cleared so that the error text below cannot show a value left by an earlier call.
   errno = 0;
   std::ifstream is(path);
   if (!is)
   {
      error_in(report, name, "cannot read '" + path + "'" + errno_text(errno));
      return false;
   }
   std::string line;
   // Empty lines are counted though not listed, so the number matches the line in the file.
   for (int number = 1; std::getline(is, line); ++number)
   {
      const std::string entry(trimmed(line));
      if (!entry.empty())
         list.push_back({entry, name, number});
   }
   if (is.bad())
   {
      error_in(report, name, "cannot read '" + path + "'" + errno_text(errno));
      return false;
   }
   return true;
}

} // namespace

bool read_message_list(const std::string &option, std::vector<ListedMessage> &list, Report &report)
{
   if (option[0] == '@')
   {
      if (!read_list_file(option.substr(1), list, report))
         return false;
   }
   else
   {
      std::size_t start = 0;
      // The end itself is a valid start: after the comma of "D," start is 2, substr gives an empty
      // entry and it is skipped.
      while (start <= option.size())
      {
         const auto comma = option.find(',', start);
         // Without a further comma the count is npos, which takes the rest of the option.
         const std::string entry(trimmed(option.substr(start, comma == std::string::npos ? comma : comma - start)));
         if (!entry.empty())
            list.push_back({entry, std::string(), 0});
         if (comma == std::string::npos)
            break;
         start = comma + 1;
      }
   }
   if (list.empty())
   {
      error_in(report, "zkc-import", "--messages " + option + " names no message");
      return false;
   }
   return true;
}

bool select_listed_messages(const std::vector<ListedMessage> &list, const std::vector<MessageEntry> &messages,
                            const std::string &input, std::vector<bool> &kept, Report &report)
{
   kept.assign(messages.size(), false);
   for (std::size_t i = 0; i < messages.size(); ++i)
      kept[i] = messages[i].admin;
   bool good = true;
   for (const ListedMessage &entry : list)
   {
      bool found = false;
      // The search goes on after a match, because one entry may match several messages. Naming a
      // message twice, or an admin one, just sets its flag again.
      for (std::size_t i = 0; i < messages.size(); ++i)
         if (messages[i].name == entry.text || messages[i].msgtype == entry.text)
         {
            kept[i] = true;
            found = true;
         }
      if (found)
         continue;
      // The loop continues, so one run reports each entry that matches nothing.
      good = false;
      const std::string text("no message " + entry.text + " in " + input);
      if (entry.file.empty())
         error_in(report, "zkc-import", "--messages: " + text);
      else
         error_at(report, entry.file, entry.line, text);
   }
   return good;
}

void note_kept_messages(const std::vector<MessageEntry> &messages, const std::vector<bool> &kept,
                        const std::string &input, Report &report)
{
   // An admin message counts as session even when the list names it. With 10 messages, 7 of them
   // admin and 2 others listed, the note says 9 of 10 kept and 1 dropped.
   std::size_t admin = 0, listed = 0;
   for (std::size_t i = 0; i < messages.size(); ++i)
      if (messages[i].admin)
         ++admin;
      else if (kept[i])
         ++listed;
   const std::size_t dropped = messages.size() - admin - listed;
   note_in(report, input,
           "--messages keeps " + std::to_string(admin + listed) + " of " + counted(messages.size(), "message") + " (" +
              std::to_string(admin) + " session, " + std::to_string(listed) +
              " application): " + std::to_string(dropped) + " dropped");
}

bool keep_listed_messages(const std::vector<ListedMessage> &list, const std::string &input, SchemaRecord &schema,
                          Report &report)
{
   std::vector<MessageEntry> messages;
   for (const SchemaBlock &message : schema.messages)
      messages.push_back({message.name, message.msgtype, message.admin});
   std::vector<bool> kept;
   if (!select_listed_messages(list, messages, input, kept, report))
      return false;
   note_kept_messages(messages, kept, input, report);
   std::vector<SchemaBlock> staying;
   // kept is parallel to schema.messages, so index i means the same message in both, and the
   // messages that stay keep their order.
   for (std::size_t i = 0; i < kept.size(); ++i)
      if (kept[i])
         staying.push_back(std::move(schema.messages[i]));
   schema.messages = std::move(staying);
   return true;
}

} // namespace ZELK
