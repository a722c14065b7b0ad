#include <set>
#include <string>

#include "model/loaders.hpp"

namespace ZELK {

namespace {

/// The names of the field and group references of one record and of its groups, at any depth.
void collect_names(const XmlElement &record, const std::set<std::string> &names, std::set<std::string> &found)
{
   for (const XmlElement *child : *record.GetChildElements())
   {
      const std::string &tag(child->GetTagName());
      if (tag != "field" && tag != "group")
         continue;
      const std::string *name(child->FindAttr("name"));
      if (name && names.count(*name) != 0)
         found.insert(*name);
      if (tag == "group")
         collect_names(*child, names, found);
   }
}

} // namespace

std::set<std::string> referenced_names(const XmlElement &root, const std::set<std::string> &names)
{
   std::set<std::string> found;
   if (names.empty())
      return found;
   XmlElement::XmlSet records;
   root.find("fix/messages/message", records);
   root.find("fix/header", records);
   root.find("fix/trailer", records);
   for (const XmlElement *record : records)
      collect_names(*record, names, found);
   return found;
}

} // namespace ZELK
