#pragma once
// The expat side of the element tree: turns parser events into XmlElements.
// Every text is read as ISO-8859-1, so each byte of a name or value keeps its
// value; character references above 255 keep their UTF-8 bytes.

#include <expat.h>

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace ZELK {

class XmlElement;

class XmlReader
{
public:
   /// The deepest level an element may have (the root being level 1).
   static constexpr int max_level = 1000;

   /// The most bytes an input file may hold: 256 MiB, far above any published
   /// dictionary (FIX 5.0 SP2's is 1.5 MB), so that endless input (/dev/zero) ends.
   static constexpr unsigned long long max_input_bytes = 256ull << 20;

   /// The whole file as a tree, read once as it is parsed, from a pipe as well as
   /// from a file: parsing stops at the first error and reading with it, and a text
   /// of more than max_input_bytes is an error of the tree (a file known to be larger
   /// is not read at all). The bytes read are kept in text when it is given. Null
   /// (errno set) when the file cannot be opened or read.
   static XmlElement *read_file(const std::string &path, std::string *text = nullptr);
   /// Fills target with the next top-level element of the stream and leaves the
   /// stream right after it.
   static void read_stream(std::istream &is, XmlElement &target);

   XmlReader(const XmlReader &) = delete;
   XmlReader &operator=(const XmlReader &) = delete;

private:
   /// name: the text's name in error lines; line_base: lines before the text;
   /// target: when set, the element the first top-level element is read into,
   /// and parsing stops where that element ends.
   XmlReader(const std::string &name, long line_base, XmlElement *target);
   ~XmlReader();

   /// Parses one more piece of the text; false once parsing has ended.
   bool feed(const char *data, std::size_t len, bool final);
   void report(long line, const char *message);
   void report_too_large();
   int line_here() const;

   static void XMLCALL on_start(void *self, const XML_Char *name, const XML_Char **atts);
   static void XMLCALL on_end(void *self, const XML_Char *name);
   void start_element(const XML_Char *name, const XML_Char **atts);
   void end_element();

   XML_Parser parser_;
   std::string name_;
   long line_base_;
   XmlElement *target_;
   XmlElement *root_ = nullptr;
   std::vector<XmlElement *> open_; // elements started and not yet ended
   bool ended_ = false;             // parsing has stopped (error, limit or element complete)
   bool complete_ = false;          // the target element was read to its end tag
   bool only_blank_ = true;         // nothing but white space fed so far
   int errors_ = 0;
   unsigned long long consumed_ = 0; // bytes up to the target's end
};

} // namespace ZELK
