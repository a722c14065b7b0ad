#pragma once
// The expat side of the element tree: turns parser events into XmlElements.
// Every text is read as ISO-8859-1, so each byte of a name or value keeps its
// value; character references above 255 keep their UTF-8 bytes.

#include <expat.h>

#include <cstddef>
#include <cstdint>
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

   /// The most bytes read from one input: 64 MiB. The largest published dictionary
   /// (FIX 5.0 SP2) has 1.4 MiB and the benchmark's largest schema (sixteen times its
   /// messages, fields and components) 19 MiB, so the bound leaves three times that
   /// room while an endless input (a device, a pipe) ends in well under a second,
   /// before its tree could take more than a few GB.
   static constexpr std::uint64_t max_input_bytes = std::uint64_t(64) << 20;

   /// "input larger than N MiB": the error of an input beyond a bound of N MiB.
   static std::string too_large_text(std::uint64_t max_bytes);

   /// The whole file as a tree; null (errno set) when it cannot be opened or read.
   /// The file is parsed as it is read, never held whole unless kept in text; error lines go to errors.
   /// Past max_bytes it is read no further: the tree read so far with an error
   /// ("x.xml: error: input larger than 64 MiB"). With text given, the bytes read are
   /// also kept there (for a reader that edits them in place). The error lines name the
   /// file as name, or by its base name when name is empty.
   static XmlElement *read_file(const std::string &path, std::ostream &errors,
                                std::uint64_t max_bytes = max_input_bytes, std::string *text = nullptr,
                                const std::string &name = std::string());
   /// Fills target with the next top-level element of the stream and leaves the
   /// stream right after it; error lines go to errors.
   static void read_stream(std::istream &is, XmlElement &target, std::ostream &errors);

   XmlReader(const XmlReader &) = delete;
   XmlReader &operator=(const XmlReader &) = delete;

private:
   /// name: the text's name in error lines; line_base: lines before the text;
   /// target: when set, the element the first top-level element is read into,
   /// and parsing stops where that element ends.
   XmlReader(const std::string &name, long line_base, XmlElement *target, std::ostream &errors);
   ~XmlReader();

   /// Parses one more piece of the text; false once parsing has ended.
   bool feed(const char *data, std::size_t len, bool final);
   void report(long line, const char *message);
   void report_too_large(std::uint64_t max_bytes);
   int line_here() const;

   static void XMLCALL on_start(void *self, const XML_Char *name, const XML_Char **atts);
   static void XMLCALL on_end(void *self, const XML_Char *name);
   void start_element(const XML_Char *name, const XML_Char **atts);
   void end_element();

   XML_Parser parser_;
   std::string name_;
   std::ostream &errors_out_;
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
