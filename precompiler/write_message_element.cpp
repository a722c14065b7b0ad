/*
 * Writes one header, trailer or message with its expanded children between the tags. The
 * keep_required flag reaches the children only; the element's own attributes are written
 * unweakened. A message at level 2 puts its children at depth 3, where expand_component lets a
 * reference's own flag decide.
 */
#include "precompiler/expansion.hpp"

namespace ZELK {

void write_message_element(const XmlElement &el, Expansion &x, const std::string &tag, unsigned level,
                           bool keep_required)
{
   write_blanks(x.out, 2 * level);
   x.out += '<';
   x.out += tag;
   write_attributes(el, x.out, true);
   x.out += ">\n";
   if (x.tree)
      x.tree->open(tag, flattened_attributes(el, true));
   write_children(el, x, level + 1, keep_required);
   write_blanks(x.out, 2 * level);
   x.out += "</";
   x.out += tag;
   x.out += ">\n";
   if (x.tree)
      x.tree->close();
}

} // namespace ZELK
