#include "precompiler/precompiler.hpp"

namespace ZELK {

namespace {

const std::string no_origin;

void write_origin(std::ostream &os, const std::string &origin)
{
   if (origin.empty())
      return;
   os << " component=";
   write_attribute_value(os, origin, '\'');
}

/// Ends a finished entry: closes its group or releases its component.
void finish(const PendingChildren &done, Expansion &x)
{
   if (done.group)
   {
      write_blanks(x.os, 2 * (done.depth - 1));
      x.os << "</group>\n";
   }
   if (done.component)
      x.open.erase(done.component);
}

} // namespace

void write_field_ref(const XmlElement &field, Expansion &x, unsigned depth, const std::string &origin,
                     bool keep_required)
{
   write_blanks(x.os, 2 * depth);
   x.os << "<field";
   write_attributes(field, x.os, keep_required, !origin.empty());
   write_origin(x.os, origin);
   x.os << "/>\n";
}

void write_group(const XmlElement &group, Expansion &x, unsigned depth, const std::string &origin,
                 bool keep_required)
{
   write_blanks(x.os, 2 * depth);
   x.os << "<group";
   write_attributes(group, x.os, keep_required, !origin.empty());
   write_origin(x.os, origin);
   x.os << ">\n";
   const XmlElement::XmlSet &children(*group.GetChildElements());
   PendingChildren entry{children.begin(), children.end(), depth + 1, keep_required, &no_origin};
   entry.group = &group;
   x.pending.push_back(entry);
}

void write_child(const XmlElement &child, Expansion &x, unsigned depth, const std::string &origin,
                 bool keep_required)
{
   const std::string &tag(child.GetTagName());
   if (tag == "field")
      write_field_ref(child, x, depth, origin, keep_required);
   else if (tag == "group")
      write_group(child, x, depth, origin, keep_required);
   else if (tag == "component")
      expand_component(child, x, depth, keep_required);
}

void write_children(const XmlElement &parent, Expansion &x, unsigned depth, bool keep_required)
{
   const std::size_t base(x.pending.size());
   const XmlElement::XmlSet &children(*parent.GetChildElements());
   x.pending.push_back(PendingChildren{children.begin(), children.end(), depth, keep_required, &no_origin});
   while (x.pending.size() > base)
   {
      PendingChildren &top(x.pending.back());
      if (top.next == top.end)
      {
         const PendingChildren done(top);
         x.pending.pop_back();
         finish(done, x);
         continue;
      }
      const XmlElement &child(**top.next++);
      // writing the child may push onto the stack, so nothing refers to top afterwards
      write_child(child, x, top.depth, *top.origin, top.keep_required);
   }
}

} // namespace ZELK
