/*
 * Tells a file's kind from its root element alone, trying the accepted roots and the recognisable
 * mistakes in turn; a refusal has reported its one error before it returns.
 */
#include "import/input_kind.hpp"

#include "engine/xml_element.hpp"
#include "import/orchestra/names.hpp"
#include "import/schema/report.hpp"

namespace ZELK {

namespace {

/// The root elements of the files of a Repository version.
bool is_repository_file_root(const std::string &tag)
{
   for (const char *root : {"Fields", "Enums", "Components", "Messages", "MsgContents", "Datatypes", "Abbreviations",
                            "Categories", "Sections"})
      if (tag == root)
         return true;
   return false;
}

std::string folder_of(const std::string &path)
{
   // "repo/Fields.xml" gives "repo" and a bare "Fields.xml" gives "."; "/Fields.xml" needs its own
   // case, since cutting at position 0 would leave an empty name.
   const auto slash = path.find_last_of('/');
   return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

InputKind input_kind(const XmlElement &root, const std::string &path, const std::string &name, Report &report)
{
   const std::string &tag(root.GetTagName());
   const int line = root.GetLineNumber();
   if (tag == "fix")
      return InputKind::dictionary;
   if (local_name(root) == "repository")
   {
      const std::string uri(element_namespace(root));
      // The name alone is not enough: a repository root in another namespace, or in none, stops
      // here with an error that says which, and does not reach the general one below.
      if (is_orchestra_namespace(uri))
         return InputKind::orchestra;
      error_at(report, name, line,
               "root " + tag + (uri.empty() ? " in no namespace" : " in the namespace " + uri) +
                  ", not that of a FIX Orchestra repository (http://fixprotocol.io/<year>/orchestra/repository, 2020 "
                  "or later)");
      return InputKind::refused;
   }
   if (is_repository_file_root(tag))
   {
      // The folder comes from path, because name is only the base name and has lost it.
      error_at(report, name, line,
               "one file of a FIX Repository version: give the folder that holds it (" + folder_of(path) + ")");
      return InputKind::refused;
   }
   error_at(report, name, line,
            "root element " + tag + " is neither fix (a dictionary in zkc's format) nor an Orchestra repository");
   return InputKind::refused;
}

} // namespace ZELK
