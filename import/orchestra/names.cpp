/*
 * Tells Orchestra's elements from others by resolving the prefix of a name to a namespace URI and
 * checking the form of that URI. The child lookups put each direct child through this test, so a
 * file may use one prefix, several or none. Nothing is remembered between calls: the ancestors are
 * walked anew for each candidate.
 */
#include "import/orchestra/names.hpp"

#include <cstring>

#include "common/attributes.hpp"
#include "engine/xml_element.hpp"

namespace ZELK {

namespace {

const char *const uri_start = "http://fixprotocol.io/";
const char *const uri_end = "/orchestra/repository";
const int first_year = 2020;

/// The prefix of the element's name, empty when it has none.
std::string prefix_of(const std::string &name)
{
   const auto colon = name.find(':');
   return colon == std::string::npos ? std::string() : name.substr(0, colon);
}

} // namespace

std::string element_namespace(const XmlElement &el)
{
   const std::string prefix(prefix_of(el.GetTagName()));
   const std::string declaration(prefix.empty() ? "xmlns" : "xmlns:" + prefix);
   // For fixr:field this looks for xmlns:fixr, for a plain field for xmlns. The nearest
   // declaration ends the walk even when its value is empty.
   for (const XmlElement *at = &el; at; at = at->GetParent())
      if (const std::string *uri = at->FindAttr(declaration))
         return *uri;
   return std::string();
}

std::string local_name(const XmlElement &el)
{
   const std::string &name(el.GetTagName());
   const auto colon = name.find(':');
   return colon == std::string::npos ? name : name.substr(colon + 1);
}

bool is_orchestra_namespace(const std::string &uri)
{
   const std::size_t start = std::strlen(uri_start), end = std::strlen(uri_end);
   // The exact length is checked first, leaving four characters between the two fixed texts, so
   // the compare and substr calls stay in range.
   if (uri.size() != start + 4 + end || uri.compare(0, start, uri_start) != 0 ||
       uri.compare(start + 4, end, uri_end) != 0)
      return false;
   const std::string year(uri.substr(start, 4));
   int number = 0;
   // The digit test comes before the parse, so 20x0 fails there; 2019 parses but is below
   // first_year, and 2020 passes.
   return year.find_first_not_of("0123456789") == std::string::npos && parse_leading_int(year, number) &&
          number >= first_year;
}

bool is_orchestra_element(const XmlElement &el, const char *local)
{
   const std::string &name(el.GetTagName());
   const auto colon = name.find(':');
   // The local name is compared in place, without a copy, and before the namespace, which spares
   // most non-matching elements the walk up the tree.
   const char *tail = name.c_str() + (colon == std::string::npos ? 0 : colon + 1);
   return std::strcmp(tail, local) == 0 && is_orchestra_namespace(element_namespace(el));
}

std::vector<const XmlElement *> orchestra_children(const XmlElement &el, const char *local)
{
   std::vector<const XmlElement *> found;
   for (const XmlElement *child : *el.GetChildElements())
      if (is_orchestra_element(*child, local))
         found.push_back(child);
   return found;
}

const XmlElement *orchestra_child(const XmlElement &el, const char *local)
{
   for (const XmlElement *child : *el.GetChildElements())
      if (is_orchestra_element(*child, local))
         return child;
   return nullptr;
}

} // namespace ZELK
