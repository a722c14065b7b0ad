/*
 * Grows a tree in step with a text of one element per line: make_shape sorts and judges the
 * attributes, start hangs each new element under the innermost open one, and close pops that one
 * again. Each start and close advances line_, so calls must follow the order of the text. exact_
 * is only ever cleared, so one doubtful step marks the whole tree.
 */
#include "engine/xml_tree_builder.hpp"

#include <algorithm>

#include "engine/xml_reader.hpp"

namespace ZELK {

namespace {

bool plain_ascii(const std::string &name)
{
   // OR-ing the bytes keeps any top bit, so a single test covers the name: 'a' and 0xE9 give 0xE9,
   // which fails.
   unsigned char bits = 0;
   for (const char c : name)
      bits |= static_cast<unsigned char>(c);
   return bits < 0x80;
}

bool by_name(const std::pair<std::string, std::string> &a, const std::pair<std::string, std::string> &b)
{
   return a.first < b.first;
}

} // namespace

XmlTreeBuilder::~XmlTreeBuilder() { delete root_; }

XmlElement::SharedShape XmlTreeBuilder::make_shape(const std::string &tag, XmlElement::XmlAttrs attrs)
{
   // Repeated names end up side by side, where the neighbour test in reads_back finds them.
   std::sort(attrs.begin(), attrs.end(), by_name);
   XmlElement::Shape shape{tag, std::move(attrs)};
   shape.reads_back = reads_back(shape);
   return std::make_shared<const XmlElement::Shape>(std::move(shape));
}

bool XmlTreeBuilder::reads_back(const XmlElement::Shape &shape)
{
   if (shape.tag.empty() || !plain_ascii(shape.tag))
      return false;
   for (const auto &attr : shape.attrs)
      if (!plain_ascii(attr.first))
         return false;
   // in name order, each name once
   return std::adjacent_find(shape.attrs.begin(), shape.attrs.end(),
                             [](const auto &a, const auto &b) { return !(a.first < b.first); }) == shape.attrs.end();
}

XmlElement *XmlTreeBuilder::start(XmlElement::SharedShape shape)
{
   ++line_;
   XmlElement *parent = open_.empty() ? nullptr : open_.back();
   const int depth = parent ? parent->depth_ + 1 : 0;
   // Tested before the move below, which leaves shape empty.
   if (depth >= XmlReader::max_level || (!parent && root_) || !shape || !shape->reads_back)
      exact_ = false;
   XmlElement *el = new XmlElement(std::move(shape), parent, line_);
   if (parent)
      parent->add_child(el);
   else if (!root_)
      root_ = el;
   else
      strays_.emplace_back(el); // a second top-level element: the text is not a document
   return el;
}

void XmlTreeBuilder::open(XmlElement::SharedShape shape) { open_.push_back(start(std::move(shape))); }

void XmlTreeBuilder::add_empty(XmlElement::SharedShape shape) { start(std::move(shape)); }

void XmlTreeBuilder::close()
{
   ++line_;
   if (open_.empty())
      exact_ = false;
   else
      open_.pop_back();
}

std::unique_ptr<XmlElement> XmlTreeBuilder::take_root()
{
   if (root_)
      root_->line_total_ = line_;
   // The caller owns the tree from here; root_ is nulled so the destructor cannot delete it too.
   std::unique_ptr<XmlElement> root(root_);
   root_ = nullptr;
   open_.clear();
   return root;
}

} // namespace ZELK
