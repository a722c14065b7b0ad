/*
 * Finds the folder that holds the Repository files, checks that each wanted file can be read, and
 * turns its XML into plain records of child texts and attributes. One table names the files, their
 * record elements and where the records go, and both the path list and the reading loop walk it.
 * Each file is tried even after another has failed, so one run reports the problems of all five.
 */
#include "import/repository/files.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "common/diagnostics.hpp"
#include "import/schema/report.hpp"
#include "import/schema/source_document.hpp"

namespace ZELK {

namespace {

bool exists(const std::string &path)
{
   // lstat does not follow links, so a link that points to nothing still counts as existing.
   struct stat st;
   return ::lstat(path.c_str(), &st) == 0;
}

// A pointer to member instead of an address lets one constant table serve whichever
// RepositoryFiles the caller passes.
struct Wanted
{
   const char *file, *record;
   RepositoryFile RepositoryFiles::*into;
};

const Wanted wanted[] = {{"Fields.xml", "Field", &RepositoryFiles::fields},
                         {"Enums.xml", "Enum", &RepositoryFiles::enums},
                         {"Components.xml", "Component", &RepositoryFiles::components},
                         {"Messages.xml", "Message", &RepositoryFiles::messages},
                         {"MsgContents.xml", "MsgContent", &RepositoryFiles::contents}};

/// False, with the error reported as what it is, when the file is missing, cannot be
/// examined, or is a folder or another thing that is not a file.
bool is_readable_file(const std::string &folder, const char *file, Report &report)
{
   const std::string path(folder + "/" + file);
   struct stat st;
   if (::stat(path.c_str(), &st) != 0)
   {
      // Saved at once, because the lstat inside exists() may overwrite errno before the message is
      // made.
      const int failure = errno;
      // stat gives ENOENT both for an absent file and for a link whose target is gone; exists()
      // tells them apart.
      if (failure == ENOENT && !exists(path))
         error_in(report, file, "missing from the Repository folder " + folder);
      else // a link to nothing, a loop of links, a folder that may not be searched
         error_in(report, file, "cannot read '" + path + "'" + errno_text(failure));
      return false;
   }
   if (S_ISDIR(st.st_mode))
      error_in(report, file, "'" + path + "' is a directory, not a file");
   else if (!S_ISREG(st.st_mode))
      error_in(report, file, "'" + path + "' is not a regular file");
   return S_ISREG(st.st_mode);
}

bool read_records(const std::string &path, const char *record_tag, RepositoryFile &file, Report &report)
{
   SourceDocument doc;
   if (!read_source_document(path, doc, report))
      return false;
   file.name = doc.name;
   if (const std::string *version = doc.root->FindAttr("version"))
      file.version = *version;
   // The report is shared by all files, so the result compares counts instead of testing for zero:
   // errors from an earlier file do not fail this one.
   const unsigned errors_before = report.errors;
   for (const XmlElement *el : *doc.root->GetChildElements())
   {
      if (el->GetTagName() != record_tag)
         continue;
      RepositoryRecord record;
      record.line = el->GetLineNumber();
      for (const auto &attribute : *el->GetAttributes())
         record.attributes.insert(attribute);
      for (const XmlElement *child : *el->GetChildElements())
      {
         std::string text;
         if (!element_text(doc, *child, text))
            error_at(report, doc.name, child->GetLineNumber(), child->GetTagName() + " holds more than text");
         // emplace keeps the first text when a child tag occurs twice in a record.
         record.texts.emplace(child->GetTagName(), text);
      }
      file.records.push_back(std::move(record));
   }
   return report.errors == errors_before;
}

} // namespace

const std::string *RepositoryRecord::text(const std::string &child) const
{
   // The pointer leads into the record's own map, so it is good for as long as the record is.
   const auto found = texts.find(child);
   return found == texts.end() ? nullptr : &found->second;
}

bool is_folder(const std::string &input)
{
   struct stat st;
   return ::stat(input.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string without_trailing_slashes(std::string path)
{
   // The size test keeps "/" whole and also guards back() against an empty string.
   while (path.size() > 1 && path.back() == '/')
      path.pop_back();
   return path;
}

std::string repository_folder(const std::string &input)
{
   const std::string folder(without_trailing_slashes(input));
   // Existence is enough here: a directory or broken link named Fields.xml selects this folder,
   // and is_readable_file later says what is wrong with it. The folder itself wins over its Base.
   if (exists(folder + "/Fields.xml"))
      return folder;
   if (exists(folder + "/Base/Fields.xml"))
      return folder + "/Base";
   return std::string();
}

std::vector<std::string> repository_file_paths(const std::string &folder)
{
   std::vector<std::string> paths;
   for (const Wanted &w : wanted)
      paths.push_back(folder + "/" + w.file);
   return paths;
}

bool read_repository_files(const std::string &folder, RepositoryFiles &files, Report &report)
{
   files.folder = folder;
   bool good = true;
   // good stands last in the condition, so an earlier failure does not short-circuit the reading
   // of later files. Within one file, a failed check does skip the parsing.
   for (const Wanted &w : wanted)
      good = is_readable_file(folder, w.file, report) &&
             read_records(folder + "/" + w.file, w.record, files.*w.into, report) && good;
   return good;
}

} // namespace ZELK
