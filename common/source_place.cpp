#include "common/source_place.hpp"

#include "engine/xml_element.hpp"

namespace ZELK {

bool source_record(const XmlElement &el, std::string &path, int &line)
{
   const std::string *record(el.FindAttr(source_attribute));
   if (!record || record->empty())
      return false;
   // PATH:LINE when up to nine decimal digits follow the last ':'; else the whole text is the path
   const std::string::size_type colon(record->rfind(':'));
   const std::string::size_type digits(colon == std::string::npos ? 0 : record->size() - colon - 1);
   const bool is_line(colon != std::string::npos && colon > 0 && digits > 0 && digits <= 9 &&
                      record->find_first_not_of("0123456789", colon + 1) == std::string::npos);
   if (!is_line)
   {
      path = *record;
      line = 0;
      return true;
   }
   int number(0);
   for (std::string::size_type at(colon + 1); at < record->size(); ++at)
      number = number * 10 + ((*record)[at] - '0');
   path = record->substr(0, colon);
   line = number;
   return true;
}

} // namespace ZELK
