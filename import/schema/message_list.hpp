#pragma once
// --messages: the application messages a schema keeps. The header, the trailer
// and every session (admin) message stay; the other application messages are
// dropped, so that the code zkc writes holds only what a venue uses.

#include <string>
#include <vector>

namespace ZELK {

struct Report;
struct SchemaRecord;

/// One name or msgtype of the list, and where it was given: a file and its
/// line, or the command line (file empty).
struct ListedMessage
{
   std::string text;
   std::string file;
   int line = 0;
};

/// The list the option gives: its comma-separated entries, or with @FILE those of
/// FILE, one a line (blanks around an entry and empty lines ignored). False, with
/// the error reported, when FILE cannot be read or the list is empty.
[[nodiscard]] bool read_message_list(const std::string &option, std::vector<ListedMessage> &list, Report &report);

/// A message of the schema, as the list is matched against it.
struct MessageEntry
{
   std::string name, msgtype;
   bool admin = false;
};

/// For each message, whether it stays: an admin message, or one the list names by
/// its name or msgtype. False, with an error for each, when an entry names no
/// message of the input (its name as diagnostics show it).
[[nodiscard]] bool select_listed_messages(const std::vector<ListedMessage> &list,
                                          const std::vector<MessageEntry> &messages, const std::string &input,
                                          std::vector<bool> &kept, Report &report);

/// The note of what the list kept, once for the schema.
void note_kept_messages(const std::vector<MessageEntry> &messages, const std::vector<bool> &kept,
                        const std::string &input, Report &report);

/// The record's messages kept as the list says, the others dropped; false, with the
/// errors reported, when an entry names no message.
[[nodiscard]] bool keep_listed_messages(const std::vector<ListedMessage> &list, const std::string &input,
                                        SchemaRecord &schema, Report &report);

} // namespace ZELK
