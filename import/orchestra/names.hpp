#pragma once
// The names of an Orchestra file's elements. The XML reader gives each element
// its name as written (fixr:field); an element is Orchestra's when its prefix,
// whatever it is, is declared (on it or an ancestor) for the Orchestra
// namespace http://fixprotocol.io/<year>/orchestra/repository, 2020 or later.

#include <string>
#include <vector>

namespace ZELK {

class XmlElement;

/// The namespace of the element's name: the xmlns declaration of its prefix (or
/// the default one) on it or its nearest ancestor that has one; empty when none.
std::string element_namespace(const XmlElement &el);

/// The element's name after its prefix.
std::string local_name(const XmlElement &el);

/// True when the text is the namespace of an Orchestra repository of 2020 or later.
bool is_orchestra_namespace(const std::string &uri);

/// True when the element is Orchestra's and has the local name.
bool is_orchestra_element(const XmlElement &el, const char *local);

/// The element's Orchestra children of the local name, in document order.
std::vector<const XmlElement *> orchestra_children(const XmlElement &el, const char *local);

/// The element's first Orchestra child of the local name, or null.
const XmlElement *orchestra_child(const XmlElement &el, const char *local);

} // namespace ZELK
