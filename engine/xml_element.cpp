/*
 * Owns, searches, prints and frees the tree of XML elements. Children read by the parser and those
 * added through Insert both pass through add_child, which sets their position, parent, depth and
 * owner. A search splits its path into tag names and walks down from the element it is called on,
 * stopping at the first match or gathering all of them in ordinal order. Deleting an element
 * deletes everything below it.
 */
#include "engine/xml_element.hpp"

#include "engine/xml_reader.hpp"

#include <algorithm>
#include <iostream>
#include <ostream>
#include <vector>

namespace ZELK {

// The getters hand out the addresses of these for an element without attributes or children, so
// callers can dereference the result without a null test.
const XmlElement::XmlAttrs XmlElement::emptyattrs_;
const XmlElement::Shape XmlElement::emptyshape_;
const XmlElement::XmlChildren XmlElement::emptyset_;

namespace {

/// Every element of the process takes the next number as it is made.
int next_ordinal()
{
   static int last = 0;
   return ++last;
}

// Gives at least one step, so callers may use front() unchecked: "a/b" gives "a" and "b", "a/"
// gives "a" and an empty step, an empty text gives one empty step.
std::vector<std::string> split_path(const std::string &what, char delim)
{
   std::vector<std::string> steps;
   std::string::size_type from = 0;
   for (;;)
   {
      const auto at = what.find(delim, from);
      steps.push_back(what.substr(from, at == std::string::npos ? std::string::npos : at - from));
      if (at == std::string::npos)
         return steps;
      from = at + 1;
   }
}

// Refers to the caller's steps and filter strings without copying them, so they must outlive the
// search.
struct PathSearch
{
   const std::vector<std::string> &steps;
   const std::string *atag;
   const std::string *aval;
   XmlElement::XmlSet *found; // null: stop at the first match
   const XmlElement *first = nullptr;
   int count = 0;

   bool passes_filter(const XmlElement &el) const
   {
      if (!atag)
         return true;
      const auto &attrs = *el.GetAttributes();
      const auto it = attrs.find(*atag);
      return it != attrs.end() && (!aval || it->second == *aval);
   }

   /// el matches steps[step]; each element is visited at most once per search.
   void descend(const XmlElement &el, std::size_t step)
   {
      if (step + 1 == steps.size())
      {
         if (passes_filter(el))
         {
            // Counted even when the set already holds the element from an earlier call, so the
            // count can exceed the set's growth.
            ++count;
            if (!first)
               first = &el;
            if (found)
               found->insert(&el);
         }
         return;
      }
      const std::string &next = steps[step + 1];
      for (const XmlElement *child : *el.GetChildElements())
      {
         if (child->GetTagName() == next)
            descend(*child, step + 1);
         // In first-match mode this ends the loop at each level on the way back up; the walk is
         // depth first, so the earliest match in document order is kept.
         if (!found && first)
            return;
      }
   }
};

void write_escaped(std::ostream &os, const std::string &value)
{
   for (const char ch : value)
   {
      // Unsigned, because a byte such as 0xE9 is negative where char is signed and would then pass
      // the test below 0x20.
      const unsigned char c = static_cast<unsigned char>(ch);
      switch (c)
      {
      case '&': os << "&amp;"; break;
      case '<': os << "&lt;"; break;
      case '>': os << "&gt;"; break;
      case '\'': os << "&apos;"; break;
      default:
         // A raw newline in an attribute value would be read back as a space; as a numeric
         // reference it survives.
         if (c < 0x20 || c == 0x7F)
            os << "&#" << static_cast<int>(c) << ';';
         else
            os << ch;
      }
   }
}

void write_element(std::ostream &os, const XmlElement &el, int level)
{
   const std::string pad(static_cast<std::size_t>(level) * 2, ' ');
   os << pad << '<' << el.GetTagName();
   for (const auto &attr : *el.GetAttributes())
   {
      os << ' ' << attr.first << "='";
      write_escaped(os, attr.second);
      os << '\'';
   }
   if (!el.GetChildCount())
   {
      os << "/>\n";
      return;
   }
   os << ">\n";
   for (const XmlElement *child : *el.GetChildElements())
      write_element(os, *child, level + 1);
   os << pad << "</" << el.GetTagName() << ">\n";
}

} // namespace

XmlElement::XmlAttrs::const_iterator XmlElement::XmlAttrs::find(const std::string &name) const
{
   // most elements have a handful of attributes: a scan, which compares lengths
   // first, costs less than halving; each name is there once, so both find the same
   if (size() <= 8)
      return std::find_if(begin(), end(), [&name](const value_type &attr) { return attr.first == name; });
   // Needs the list sorted by name. It stops at the first name not below the key, which may be a
   // different one, hence the comparison after it.
   const auto at = std::lower_bound(begin(), end(), name,
                                    [](const value_type &attr, const std::string &key) { return attr.first < key; });
   return at != end() && at->first == name ? at : end();
}

bool EntityOrderComp::operator()(const XmlElement *a, const XmlElement *b) const
{
   return a->GetOrdinal() < b->GetOrdinal();
}

// The parent given here supplies only the link and the depth; add_child makes the element a child
// with a position and an owner.
XmlElement::XmlElement(SharedShape shape, XmlElement *parent, int line)
   : shape_(std::move(shape)), parent_(parent), line_(line), ordinal_(next_ordinal()),
     depth_(parent ? parent->depth_ + 1 : 0), errors_(0), owned_(0)
{
}

XmlElement::XmlElement(std::istream &is, int, XmlElement *parent, int, int, const char *)
   : XmlElement(is, parent, std::cerr)
{
}

XmlElement::XmlElement(std::istream &is, XmlElement *parent, std::ostream &errors)
   : parent_(parent), ordinal_(next_ordinal()), depth_(parent ? parent->depth_ + 1 : 0), errors_(0), owned_(0)
{
   XmlReader::read_stream(is, *this, errors);
}

XmlElement::~XmlElement()
{
   // iterative, so that no tree is too deep to delete
   if (children_.empty())
      return;
   XmlChildren pending;
   pending.swap(children_);
   while (!pending.empty())
   {
      XmlElement *el = const_cast<XmlElement *>(pending.back());
      pending.pop_back();
      pending.insert(pending.end(), el->children_.begin(), el->children_.end());
      // Emptied before the delete, so that the nested destructor returns at once and the children,
      // now in pending, are not deleted twice.
      el->children_.clear();
      delete el;
   }
}

XmlElement *XmlElement::Factory(const std::string &path) { return XmlReader::read_file(path, std::cerr); }

XmlElement *XmlElement::Factory(const std::string &path, std::ostream &errors, std::uint64_t max_bytes,
                                const std::string &name)
{
   return XmlReader::read_file(path, errors, max_bytes, nullptr, name);
}

void XmlElement::add_child(XmlElement *child)
{
   // Taken before the push, so positions start at 1: with two children present the new one gets 3.
   child->position_ = static_cast<int>(children_.size()) + 1;
   child->parent_ = this;
   child->depth_ = depth_ + 1;
   child->owned_ = 1;
   children_.push_back(child);
}

// The refusals keep one owner for each element and no cycles, which the destructor depends on.
bool XmlElement::Insert(XmlElement *what)
{
   if (!what || what == this)
      return false;
   // already owned by an element (this one or another)
   if (what->owned_)
      return false;
   // one of this element's ancestors would become its own descendant
   for (const XmlElement *up = parent_; up; up = up->parent_)
      if (up == what)
         return false;
   add_child(what);
   return true;
}

const std::string *XmlElement::FindAttr(const std::string &what) const
{
   const XmlAttrs &attrs = *GetAttributes();
   const auto it = attrs.find(what);
   return it == attrs.end() ? nullptr : &it->second;
}

bool XmlElement::GetAttr(const std::string &what, std::string &target) const
{
   const XmlAttrs &attrs = *GetAttributes();
   const auto it = attrs.find(what);
   if (it == attrs.end())
      return false;
   target = it->second;
   return true;
}

const XmlElement *XmlElement::find(const std::string &what, const std::string *atag, const std::string *aval,
                                   char delim) const
{
   // The first step names this element itself: on an element tagged fix, "fix/fields/field" can
   // match while "fields/field" gives null.
   const auto steps = split_path(what, delim);
   if (steps.front() != GetTagName())
      return nullptr;
   PathSearch search{steps, atag, aval, nullptr};
   search.descend(*this, 0);
   return search.first;
}

int XmlElement::find(const std::string &what, XmlSet &eset, const std::string *atag, const std::string *aval,
                     char delim) const
{
   const auto steps = split_path(what, delim);
   if (steps.front() != GetTagName())
      return 0;
   // eset is not emptied first, so the matches of several calls can be gathered in it.
   PathSearch search{steps, atag, aval, &eset};
   search.descend(*this, 0);
   return search.count;
}

std::ostream &operator<<(std::ostream &os, const XmlElement &en)
{
   write_element(os, en, 0);
   return os;
}

} // namespace ZELK
