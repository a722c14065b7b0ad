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

   /// A line of the text that holds no element (the XML declaration).
   void skip_line() { ++line_; }
   /// An element whose start tag fills the next line; its children follow until close().
   /// A shared list is the element's as it is (the reader's order: by name, each name
   /// once); a list of its own is put in that order first.
   void open(const std::string &tag, XmlElement::SharedAttrs attrs);
   void open(const std::string &tag, XmlElement::XmlAttrs attrs);
   /// An element without children that fills the next line ("<tag .../>").
   void add_empty(const std::string &tag, XmlElement::SharedAttrs attrs);
   void add_empty(const std::string &tag, XmlElement::XmlAttrs attrs);

   /// The list in the reader's order, to be shared by elements.
   static XmlElement::SharedAttrs in_reader_order(XmlElement::XmlAttrs attrs);
   /// The end tag of the innermost open element, on the next line.
   void close();

   /// False when reading the text back could give another tree: a tag or attribute
   /// name that is not plain ASCII (its bytes are read back in the text's encoding),
   /// an element as deep as the reader's nesting limit, an element left open, or none.
   bool exact() const { return exact_ && open_.empty() && root_; }
   /// Lines written so far (the reader's line total of the text).
   int line_total() const { return line_; }
   /// The tree, with the line total of the text; the builder keeps nothing.
   std::unique_ptr<XmlElement> take_root();

private:
   XmlElement *start(const std::string &tag, XmlElement::SharedAttrs attrs);

   XmlElement *root_ = nullptr;
   std::vector<XmlElement *> open_;
   std::vector<std::unique_ptr<XmlElement>> strays_;
   int line_ = 0;
   bool exact_ = true;
};

} // namespace ZELK
