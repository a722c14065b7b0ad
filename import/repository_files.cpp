/*
 * Locates the folder holding Fields.xml and reads five XML files from it into records, each a line
 * number with child texts and attributes. A file that is absent or fails to parse makes the whole
 * result false, but the remaining files are still read so that their errors are reported in the
 * same run.
 */
#include "import/repository_files.hpp"

#include <sys/stat.h>

#include "import/report.hpp"
#include "import/source_document.hpp"

namespace ZELK {

namespace {

bool is_regular_file(const std::string &path)
{
   struct stat st;
   // stat follows links, so a link to a regular file counts as one, while a directory or a broken
   // link does not.
   return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool read_records(const std::string &path, const char *record_tag, RepositoryFile &file, Report &report)
{
   SourceDocument doc;
   if (!read_source_document(path, doc, report))
      return false;
   file.name = doc.name;
   if (const std::string *version = doc.root->FindAttr("version"))
      file.version = *version;
   // Remembered so that the result reflects errors in this file's records, not those the shared
   // report already held.
   const unsigned errors_before = report.errors;
   for (const XmlElement *el : *doc.root->GetChildElements())
   {
      // Root children with another tag are passed over without a message.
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
         // If a child tag repeats within a record, the first text is kept and later ones are
         // ignored.
         record.texts.emplace(child->GetTagName(), text);
      }
      file.records.push_back(std::move(record));
   }
   return report.errors == errors_before;
}

} // namespace

const std::string *RepositoryRecord::text(const std::string &child) const
{
   const auto found = texts.find(child);
   // Null means the child is absent, which callers can tell from a child that is present but
   // empty.
   return found == texts.end() ? nullptr : &found->second;
}

bool is_folder(const std::string &input)
{
   struct stat st;
   return ::stat(input.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string repository_folder(const std::string &input)
{
   std::string folder(input);
   // Stopping at one character keeps the root folder "/" from becoming an empty path.
   while (folder.size() > 1 && folder.back() == '/')
      folder.pop_back();
   // The given folder is tried before its Base, so it wins when both hold the file.
   if (is_regular_file(folder + "/Fields.xml"))
      return folder;
   if (is_regular_file(folder + "/Base/Fields.xml"))
      return folder + "/Base";
   return std::string();
}

bool read_repository_files(const std::string &folder, RepositoryFiles &files, Report &report)
{
   files.folder = folder;
   struct Wanted
   {
      const char *file, *record;
      RepositoryFile *into;
   };
   // The table is local because it holds addresses inside the caller's files object.
   const Wanted wanted[] = {{"Fields.xml", "Field", &files.fields},
                            {"Enums.xml", "Enum", &files.enums},
                            {"Components.xml", "Component", &files.components},
                            {"Messages.xml", "Message", &files.messages},
                            {"MsgContents.xml", "MsgContent", &files.contents}};
   bool good = true;
   for (const Wanted &w : wanted)
   {
      const std::string path(folder + "/" + w.file);
      if (!is_regular_file(path))
      {
         error_in(report, w.file, "missing from the Repository folder " + folder);
         good = false;
         continue;
      }
      // The call stands before good, so && cannot skip reading this file after an earlier failure.
      good = read_records(path, w.record, *w.into, report) && good;
   }
   return good;
}

} // namespace ZELK
