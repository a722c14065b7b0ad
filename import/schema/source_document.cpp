/*
 * Loads one XML file and ties each parsed element to the bytes of its start tag.
 * read_source_document fills the text and the tree from a single read, scans that text for tags,
 * then pairs both lists by position into tag_of. raw_attribute and element_text go from an element
 * through tag_of to its RawTag, so they need a document whose reading returned true.
 */
#include "import/schema/source_document.hpp"

#include <cerrno>
#include <iostream>

#include "common/diagnostics.hpp"
#include "engine/utilities.hpp"
#include "engine/xml_reader.hpp"
#include "import/schema/report.hpp"

namespace ZELK {

namespace {

void in_document_order(const XmlElement &el, std::vector<const XmlElement *> &order)
{
   // The parent goes in before its children, which is the order of start tags in the text:
   // <a><b/><c/></a> gives a, b, c.
   order.push_back(&el);
   for (const XmlElement *child : *el.GetChildElements())
      in_document_order(*child, order);
}

/// Pairs the reader's elements with the scanned start tags, which come in the same order.
bool pair_elements_with_tags(SourceDocument &doc)
{
   std::vector<const XmlElement *> order;
   in_document_order(*doc.root, order);
   // Equal sizes first, so that one index is valid in both lists below.
   if (order.size() != doc.tags.size())
      return false;
   for (std::size_t i = 0; i < order.size(); ++i)
   {
      // Equal counts alone could hide a shift between the lists, so the names must agree too.
      if (order[i]->GetTagName() != doc.tags[i].name)
         return false;
      doc.tag_of[order[i]] = i;
   }
   return true;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

bool read_source_document(const std::string &path, SourceDocument &doc, Report &report)
{
   doc.name = base_name_of_path(path);
   // Cleared so that a value left by an earlier call does not end up in the message below.
   errno = 0;
   // read once, so that a pipe serves as well as a file
   doc.root.reset(XmlReader::read_file(path, *report.sink.stream, XmlReader::max_input_bytes, &doc.text));
   if (!doc.root)
   {
      error_in(report, doc.name, "cannot read '" + path + "'" + errno_text(errno));
      return false;
   }
   if (doc.root->GetErrorCount() > 0)
   {
      error_written(report); // the reader has written the located line
      return false;
   }
   if (!scan_start_tags(doc.text, doc.tags) || !pair_elements_with_tags(doc))
   {
      error_in(report, doc.name, "markup that cannot be edited in place (entities holding elements?)");
      return false;
   }
   return true;
}

const RawAttribute *raw_attribute(const SourceDocument &doc, const XmlElement &el, const std::string &name)
{
   // The lookup is by address: an element from another tree, even an equal one, is not found.
   const auto found = doc.tag_of.find(&el);
   if (found == doc.tag_of.end())
      return nullptr;
   for (const RawAttribute &attribute : doc.tags[found->second].attributes)
      if (attribute.name == name)
         return &attribute;
   return nullptr;
}

bool element_text(const SourceDocument &doc, const XmlElement &el, std::string &text)
{
   text.clear();
   const auto found = doc.tag_of.find(&el);
   if (found == doc.tag_of.end())
      return false;
   const RawTag &tag = doc.tags[found->second];
   if (!decode_content(doc.text, tag.end, tag.content_end, text))
      return false;
   // The half-open range [b, e) shrinks from both ends: "  ab " ends with b = 2 and e = 4. Text of
   // white space only ends with b == e, giving an empty string and still true.
   std::size_t b = 0, e = text.size();
   while (b < e && is_space(text[b]))
      ++b;
   while (e > b && is_space(text[e - 1]))
      --e;
   text = text.substr(b, e - b);
   return true;
}

} // namespace ZELK
