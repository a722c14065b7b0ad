#pragma once
// The engine's XML element tree: a document read through expat into elements
// that keep their tag, attributes (in name order), children (in document order),
// source line, document ordinal and rank among their siblings. A tag with its
// attribute list is never changed once made, so elements alike in both may share it.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ZELK {

class XmlElement;

/// Orders elements by their ordinal: document order within a file, files in
/// the order they were read, elements made later after all of them.
struct EntityOrderComp
{
   bool operator()(const XmlElement *a, const XmlElement *b) const;
};

class XmlElement
{
public:
   /// Elements gathered by a search, possibly from several trees, in ordinal order.
   using XmlSet = std::set<const XmlElement *, EntityOrderComp>;
   /// One element's children, in document order (an element inserted later last).
   using XmlChildren = std::vector<const XmlElement *>;
   /// One element's attributes, sorted by name.
   struct XmlAttrs : std::vector<std::pair<std::string, std::string>>
   {
      const_iterator find(const std::string &name) const;
   };
   /// The tag and attributes of an element, which elements may share.
   struct Shape
   {
      std::string tag;
      XmlAttrs attrs;
      /// Set where a tree builder made the shape: the tag and attribute names are
      /// plain ASCII and the names in order, each once, so the text reads back alike.
      bool reads_back = false;
   };
   using SharedShape = std::shared_ptr<const Shape>;

   /// Reads a whole file. Null when the file cannot be opened or read; a text
   /// that is not well-formed, or longer than the reader's bound of 64 MiB, gives the
   /// tree read so far with an error count of 1. Error lines go to the error stream.
   static XmlElement *Factory(const std::string &path);
   /// The same with the error lines to errors, a bound of max_bytes, and the file named
   /// in them as name (empty: by its base name).
   static XmlElement *Factory(const std::string &path, std::ostream &errors, std::uint64_t max_bytes,
                              const std::string &name = std::string());

   /// Reads the next top-level element of a text stream (the custom fields of -F).
   /// The element has an empty tag when nothing was left to read; the stream
   /// stays good while anything, even white space, follows the element read.
   /// The unnamed arguments exist for the engine's calling convention: callers pass
   /// (is, 0, parent, 0, 0, nullptr).
   XmlElement(std::istream &is, int subidx, XmlElement *parent, int txtline = 0, int depth = 0,
              const char *rootAttr = nullptr);
   /// The same with the error lines to errors.
   XmlElement(std::istream &is, XmlElement *parent, std::ostream &errors);
   ~XmlElement();

   XmlElement(const XmlElement &) = delete;
   XmlElement &operator=(const XmlElement &) = delete;

   /// First element at the path (tag names joined by delim, the first being this
   /// element's own tag), optionally with attribute atag equal to aval on the last step.
   const XmlElement *find(const std::string &what, const std::string *atag = nullptr, const std::string *aval = nullptr,
                          char delim = '/') const;
   /// Adds every match to eset; returns the number of matches of this call.
   int find(const std::string &what, XmlSet &eset, const std::string *atag = nullptr, const std::string *aval = nullptr,
            char delim = '/') const;

   /// True and the value when present; false with target unchanged otherwise.
   bool GetAttr(const std::string &what, std::string &target) const;
   /// The attribute's value, or null when absent: a lookup without a copy.
   const std::string *FindAttr(const std::string &what) const;
   /// Adds a child (this element then owns it); false when it cannot be added,
   /// in which case the caller keeps it.
   bool Insert(XmlElement *what);

   int GetErrorCount() const { return static_cast<int>(errors_); }
   int GetLineTotal() const { return line_total_; }
   const std::string &GetTagName() const { return shape_ ? shape_->tag : emptyshape_.tag; }
   int GetLineNumber() const { return line_; }
   int GetChildCount() const { return static_cast<int>(children_.size()); }
   int GetOrdinal() const { return ordinal_; }
   int GetPositionNumber() const { return position_; }
   int GetDepth() const { return depth_; }
   const XmlElement *GetParent() const { return parent_; }
   const XmlAttrs *GetAttributes() const { return shape_ && !shape_->attrs.empty() ? &shape_->attrs : &emptyattrs_; }
   const XmlChildren *GetChildElements() const { return children_.empty() ? &emptyset_ : &children_; }

   /// The tree as indented XML.
   friend std::ostream &operator<<(std::ostream &os, const XmlElement &en);

   static const XmlAttrs emptyattrs_;
   static const Shape emptyshape_;
   static const XmlChildren emptyset_;

private:
   friend class XmlReader;
   friend class XmlTreeBuilder;
   XmlElement(SharedShape shape, XmlElement *parent, int line);
   /// Appends a child read or inserted after the present ones: it takes the next position.
   void add_child(XmlElement *child);

   // the large trees have millions of elements: the members are packed
   SharedShape shape_; // null: no tag and no attributes
   XmlElement *parent_ = nullptr;
   XmlChildren children_;
   int line_ = 0;
   int ordinal_ = 0;
   int position_ = 0;
   int depth_ = 0;
   int line_total_ = 0;
   unsigned errors_ : 31;
   unsigned owned_ : 1; // inserted into a parent, which deletes it
};

} // namespace ZELK
