#pragma once
// The Repository's files of one version, read as records: each record element
// (Field, Enum, Component, Message, MsgContent) with the texts of its children.

#include <map>
#include <string>
#include <vector>

namespace ZELK {

struct Report;

struct RepositoryRecord
{
   int line = 0;
   std::map<std::string, std::string> texts; // child tag -> its trimmed text
   std::map<std::string, std::string> attributes;

   /// The child's text, or null when the record has no such child.
   const std::string *text(const std::string &child) const;
};

struct RepositoryFile
{
   std::string name;    // Fields.xml and the like, as diagnostics show it
   std::string version; // the root's version attribute (FIX.4.4)
   std::vector<RepositoryRecord> records;
};

struct RepositoryFiles
{
   std::string folder;
   RepositoryFile fields, enums, components, messages, contents;
};

/// The path without the slashes that end it ("/" alone stays).
std::string without_trailing_slashes(std::string path);

/// The folder holding Fields.xml (whatever it is: a Fields.xml that is not a readable file
/// is reported when read): input itself, or its Base folder. Empty when neither holds it.
std::string repository_folder(const std::string &input);

/// True when input is a folder (a Repository version) rather than a dictionary file.
bool is_folder(const std::string &input);

/// The paths of the five files the schema is made from, in the folder holding Fields.xml.
std::vector<std::string> repository_file_paths(const std::string &folder);

/// Reads the five files the schema is made from; false, with the errors
/// reported, when one is missing, unreadable or malformed.
[[nodiscard]] bool read_repository_files(const std::string &folder, RepositoryFiles &files, Report &report);

} // namespace ZELK
