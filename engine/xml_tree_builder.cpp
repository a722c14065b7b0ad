#include "engine/xml_tree_builder.hpp"

#include <algorithm>

#include "engine/xml_reader.hpp"

namespace ZELK {

namespace {

bool plain_ascii(const std::string &name)
{
   return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool by_name(const std::pair<std::string, std::string> &a, const std::pair<std::string, std::string> &b)
{
   return a.first < b.first;
}

} // namespace

XmlTreeBuilder::~XmlTreeBuilder() { delete root_; }

XmlElement::SharedAttrs XmlTreeBuilder::in_reader_order(XmlElement::XmlAttrs attrs)
{
   if (attrs.empty())
      return nullptr;
   std::sort(attrs.begin(), attrs.end(), by_name);
   return std::make_shared<const XmlElement::XmlAttrs>(std::move(attrs));
}

XmlElement *XmlTreeBuilder::start(const std::string &tag, XmlElement::SharedAttrs attrs)
{
   ++line_;
   XmlElement *parent = open_.empty() ? nullptr : open_.back();
   const int depth = parent ? parent->depth_ + 1 : 0;
   if (depth >= XmlReader::max_level || (!parent && root_) || !plain_ascii(tag))
      exact_ = false;
   if (attrs)
   {
      for (const auto &attr : *attrs)
         if (!plain_ascii(attr.first))
            exact_ = false;
      if (!std::is_sorted(attrs->begin(), attrs->end(), by_name) ||
          std::adjacent_find(attrs->begin(), attrs->end(),
                             [](const auto &a, const auto &b) { return a.first == b.first; }) != attrs->end())
         exact_ = false;
      if (attrs->empty())
         attrs = nullptr;
   }
   XmlElement *el = new XmlElement(tag, parent, line_);
   el->attrs_ = std::move(attrs);
   if (parent)
      parent->add_child(el);
   else if (!root_)
      root_ = el;
   else
      strays_.emplace_back(el); // a second top-level element: the text is not a document
   return el;
}

void XmlTreeBuilder::open(const std::string &tag, XmlElement::SharedAttrs attrs)
{
   open_.push_back(start(tag, std::move(attrs)));
}

void XmlTreeBuilder::open(const std::string &tag, XmlElement::XmlAttrs attrs)
{
   open(tag, in_reader_order(std::move(attrs)));
}

void XmlTreeBuilder::add_empty(const std::string &tag, XmlElement::SharedAttrs attrs) { start(tag, std::move(attrs)); }

void XmlTreeBuilder::add_empty(const std::string &tag, XmlElement::XmlAttrs attrs)
{
   start(tag, in_reader_order(std::move(attrs)));
}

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
   std::unique_ptr<XmlElement> root(root_);
   root_ = nullptr;
   open_.clear();
   return root;
}

} // namespace ZELK
