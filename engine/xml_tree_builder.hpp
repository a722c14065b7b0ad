#pragma once
// An element tree built from a text as it is written, one element per line, so
// that the tree is the one the reader would give for that text: the same tags,
// attributes (in name order), lines, positions and document order.

#include <memory>
#include <string>
#include <vector>

#include "engine/xml_element.hpp"

namespace ZELK {

class XmlTreeBuilder
{
public:
   XmlTreeBuilder() = default;
   ~XmlTreeBuilder();
   XmlTreeBuilder(const XmlTreeBuilder &) = delete;
   XmlTreeBuilder &operator=(const XmlTreeBuilder &) = delete;

   /// The tag and attributes in the reader's order (by name), for elements to share;
   /// only a shape made here can leave the tree exact.
   static XmlElement::SharedShape make_shape(const std::string &tag, XmlElement::XmlAttrs attrs);

   /// A line of the text that holds no element (the XML declaration).
   void skip_line() { ++line_; }
   /// An element whose start tag fills the next line; its children follow until close().
   void open(XmlElement::SharedShape shape);
   void open(const std::string &tag, XmlElement::XmlAttrs attrs) { open(make_shape(tag, std::move(attrs))); }
   /// An element without children that fills the next line ("<tag .../>").
   void add_empty(XmlElement::SharedShape shape);
   void add_empty(const std::string &tag, XmlElement::XmlAttrs attrs) { add_empty(make_shape(tag, std::move(attrs))); }
   /// The end tag of the innermost open element, on the next line.
   void close();

   /// False when reading the text back could give another tree: a tag or attribute
   /// name that is not plain ASCII (its bytes are read back in the text's encoding),
   /// attributes out of name order or repeated, an element as deep as the reader's
   /// nesting limit, an element left open, or none.
   bool exact() const { return exact_ && open_.empty() && root_; }
   /// Lines written so far (the reader's line total of the text).
   int line_total() const { return line_; }
   /// The tree, with the line total of the text; the builder keeps nothing.
   std::unique_ptr<XmlElement> take_root();

private:
   XmlElement *start(XmlElement::SharedShape shape);
   /// Whether the shape reads back as it is.
   static bool reads_back(const XmlElement::Shape &shape);

   XmlElement *root_ = nullptr;
   std::vector<XmlElement *> open_;
   std::vector<std::unique_ptr<XmlElement>> strays_;
   int line_ = 0;
   bool exact_ = true;
};

} // namespace ZELK
