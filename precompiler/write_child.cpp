/*
 * Walks the children of an element depth first on an explicit stack. The loop in write_children
 * takes the next child of the top entry; a field is written at once, while a group or component
 * pushes an entry of its own, which is used up before its parent goes on. A used-up entry is
 * popped and finished, which writes the group's end tag or releases the component. The buffer is
 * flushed and the bound checked between children.
 */
#include "precompiler/expansion.hpp"

namespace ZELK {

namespace {

// The stack entries keep pointers to the empty origin, so it must outlive them.
const std::string no_origin, field_tag("field"), group_tag("group");

// the text is handed to the stream in pieces of about this size
const std::size_t flush_size(1 << 16);

/// Ends a finished entry: closes its group or releases its component.
void finish(const PendingChildren &done, Expansion &x)
{
   // The entry holds the depth of the children, one more than the group's own: a group at depth 3
   // has an entry at 4 and its end tag after 6 blanks.
   if (done.group)
   {
      write_blanks(x.out, 2 * (done.depth - 1));
      x.out += "</group>\n";
      if (x.tree)
         x.tree->close();
   }
   // Lets the same component be used again later; only a use inside itself counts as recursive.
   if (done.component)
      x.open[done.component] = false;
}

} // namespace

void write_field_ref(const XmlElement &field, Expansion &x, unsigned depth, const std::string &origin,
                     bool keep_required)
{
   write_blanks(x.out, 2 * depth);
   x.out += "<field";
   const Expansion::Written &attrs(x.attributes_of(field, field_tag, keep_required, origin));
   x.out += attrs.text;
   x.out += "/>\n";
   if (x.tree)
      x.tree->add_empty(attrs.shape);
}

void write_group(const XmlElement &group, Expansion &x, unsigned depth, const std::string &origin, bool keep_required)
{
   write_blanks(x.out, 2 * depth);
   x.out += "<group";
   const Expansion::Written &attrs(x.attributes_of(group, group_tag, keep_required, origin));
   x.out += attrs.text;
   x.out += ">\n";
   if (x.tree)
      x.tree->open(attrs.shape);
   const XmlElement::XmlChildren &children(*group.GetChildElements());
   // Only direct contents of a component carry its name, so the group's children start again
   // without an origin.
   PendingChildren entry{children.begin(), children.end(), depth + 1, keep_required, &no_origin};
   entry.group = &group;
   x.pending.push_back(entry);
}

void write_child(const XmlElement &child, Expansion &x, unsigned depth, const std::string &origin, bool keep_required)
{
   static const std::string component_tag("component");
   const std::string &tag(child.GetTagName());
   // The origin goes to fields and groups only; an expanded component gives its children its own
   // name instead.
   if (tag == field_tag)
      write_field_ref(child, x, depth, origin, keep_required);
   else if (tag == group_tag)
      write_group(child, x, depth, origin, keep_required);
   else if (tag == component_tag)
      expand_component(child, x, depth, keep_required);
}

void write_children(const XmlElement &parent, Expansion &x, unsigned depth, bool keep_required)
{
   if (x.bound.exceeded)
      return;
   // The loop ends when the stack is back at this size, so entries already below are left alone.
   const std::size_t base(x.pending.size());
   const XmlElement::XmlChildren &children(*parent.GetChildElements());
   x.pending.push_back(PendingChildren{children.begin(), children.end(), depth, keep_required, &no_origin});
   while (x.pending.size() > base)
   {
      PendingChildren &top(x.pending.back());
      if (top.next == top.end)
      {
         // Copied because popping destroys the entry that top refers to.
         const PendingChildren done(top);
         x.pending.pop_back();
         finish(done, x);
         continue;
      }
      if (x.out.size() > flush_size)
      {
         x.flush();
         if (stop_at_bound(x))
            return;
      }
      // The iterator moves on before the child is written, or the same child would come up again.
      // The child and the origin live outside the stack, so both stay valid when a push moves its
      // storage.
      const XmlElement &child(**top.next++);
      // writing the child may push onto the stack, so nothing refers to top afterwards
      write_child(child, x, top.depth, *top.origin, top.keep_required);
   }
}

} // namespace ZELK
