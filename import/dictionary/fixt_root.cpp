/*
 * Makes a dictionary of FIX 5 or later read as FIXT 1.1 when it holds its own header, trailer and
 * at least one admin message. All the conditions are tested before the first edit, so a dictionary
 * that misses one is left as it is.
 */
#include "common/attributes.hpp"
#include "import/dictionary/parts.hpp"
#include "import/schema/source_document.hpp"

namespace ZELK {

namespace {

/// True when the section (header or trailer) lists at least one field.
bool has_fields(const XmlElement &root, const char *path)
{
   XmlElement::XmlSet found;
   return root.find(path, found) > 0;
}

bool has_admin_message(const XmlElement &root)
{
   XmlElement::XmlSet messages;
   root.find("fix/messages/message", messages);
   for (const XmlElement *message : messages)
      if (is_admin_msgcat(trimmed_attr(*message, "msgcat")))
         return true;
   return false;
}

} // namespace

void read_fixt_root(const SourceDocument &doc, std::vector<TextEdit> &edits)
{
   const XmlElement &root = *doc.root;
   int major = 0;
   if (trimmed_attr(root, "type") != "FIX" || !parse_leading_int(trimmed_attr(root, "major"), major) || major < 5 ||
       !has_fields(root, "fix/header/field") || !has_fields(root, "fix/trailer/field") || !has_admin_message(root))
      return;
   // Built for the note from the values as read, such as "FIX 5.0 SP2"; a service pack of 0 is not
   // shown.
   std::string version("FIX " + trimmed_attr(root, "major") + '.' + trimmed_attr(root, "minor"));
   const std::string servicepack(trimmed_attr(root, "servicepack"));
   if (!servicepack.empty() && servicepack != "0")
      version += " SP" + servicepack;
   const std::size_t first = edits.size();
   replace_value(doc, root, "type", "FIXT", std::string(), edits);
   replace_value(doc, root, "major", "1", std::string(), edits);
   replace_value(doc, root, "minor", "1", std::string(), edits);
   if (!servicepack.empty() && servicepack != "0")
      replace_value(doc, root, "servicepack", "0", std::string(), edits);
   // The four edits are one change to the user, so only the first carries a note. None is added
   // when no attribute could be replaced.
   if (edits.size() > first)
      edits[first].note =
         "root " + version + " read as FIXT 1.1: the dictionary holds its own header, trailer and session messages";
}

} // namespace ZELK
