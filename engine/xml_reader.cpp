/*
 * Feeds text to expat piece by piece and builds elements from its start and end events, with a
 * stack of the open elements supplying each new one's parent. Reading a file makes a new root and
 * parses to the end of the text; reading a stream fills an element the caller already has, stops
 * at its end tag and moves a seekable stream to just after it. Both share feed, which reports a
 * parse failure once. After any stop the ended flag makes later events and pieces do nothing.
 */
#include "engine/xml_reader.hpp"

#include "engine/utilities.hpp"
#include "engine/xml_element.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <istream>
#include <sys/stat.h>
#include <unistd.h>

namespace ZELK {

namespace {

/// expat hands back UTF-8; a text read as ISO-8859-1 only yields code points up to
/// 255 (two bytes, lead 0xC2 or 0xC3), which become single bytes again. Longer
/// sequences come from character references above 255 and stay as they are.
std::string to_bytes(const XML_Char *text)
{
   const char *p = text;
   while (*p && static_cast<unsigned char>(*p) < 0x80)
      ++p;
   if (!*p)
      return std::string(text, p);
   std::string out(text, p);
   while (*p)
   {
      const unsigned char c = static_cast<unsigned char>(*p);
      // At the end of the text p[1] is the closing zero, which fails the second test, so nothing
      // beyond it is read.
      if ((c == 0xC2 || c == 0xC3) && (static_cast<unsigned char>(p[1]) & 0xC0) == 0x80)
      {
         // For the bytes 0xC3 0xA9: 0xC3 & 0x1F is 3, shifted to 0xC0, and 0xA9 & 0x3F is 0x29,
         // which together give 0xE9.
         out += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(p[1]) & 0x3F));
         p += 2;
      }
      else
         out += *p++;
   }
   return out;
}

bool is_xml_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// Closes the descriptor on every way out, errno kept.
struct ReadDescriptor
{
   explicit ReadDescriptor(const std::string &path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
   ~ReadDescriptor()
   {
      const int kept = errno;
      if (fd >= 0)
         static_cast<void>(::close(fd)); // read only: its close loses nothing
      errno = kept;
   }
   ReadDescriptor(const ReadDescriptor &) = delete;
   ReadDescriptor &operator=(const ReadDescriptor &) = delete;
   const int fd;
};

/// Newlines in the stream before offset; the stream is left at offset.
long newlines_before(std::istream &is, std::streamoff offset)
{
   long newlines = 0;
   if (offset <= 0 || !is.seekg(0))
      return 0;
   char buf[16 * 1024];
   std::streamoff left = offset;
   while (left > 0 && is)
   {
      // Asks for no more than is left, so newlines after the offset are not counted: an offset of
      // 40000 is read as 16384, 16384 and 7232 bytes.
      is.read(buf, static_cast<std::streamsize>(std::min<std::streamoff>(left, sizeof buf)));
      const auto got = is.gcount();
      newlines += static_cast<long>(std::count(buf, buf + got, '\n'));
      left -= got;
      if (got == 0)
         break;
   }
   // A short read leaves the stream in a failed state, in which seekg would do nothing.
   is.clear();
   is.seekg(offset);
   return newlines;
}

} // namespace

// The encoding named here takes precedence over one declared in the document.
XmlReader::XmlReader(const std::string &name, long line_base, XmlElement *target, std::ostream &errors)
   : parser_(XML_ParserCreate("ISO-8859-1")), name_(name), errors_out_(errors), line_base_(line_base), target_(target)
{
   XML_SetUserData(parser_, this);
   XML_SetElementHandler(parser_, &XmlReader::on_start, &XmlReader::on_end);
}

XmlReader::~XmlReader() { XML_ParserFree(parser_); }

int XmlReader::line_here() const
{
   // expat counts lines from 1, so with 4 lines before the text its first line is 5.
   return static_cast<int>(line_base_ + static_cast<long>(XML_GetCurrentLineNumber(parser_)));
}

void XmlReader::report(long line, const char *message)
{
   ++errors_;
   errors_out_ << name_ << ':' << line << ": error: " << message << '\n';
}

std::string XmlReader::too_large_text(std::uint64_t max_bytes)
{
   return "input larger than " + std::to_string(max_bytes >> 20) + " MiB";
}

void XmlReader::report_too_large(std::uint64_t max_bytes)
{
   ++errors_;
   ended_ = true;
   errors_out_ << name_ << ": error: " << too_large_text(max_bytes) << '\n';
}

void XMLCALL XmlReader::on_start(void *self, const XML_Char *name, const XML_Char **atts)
{
   static_cast<XmlReader *>(self)->start_element(name, atts);
}

void XMLCALL XmlReader::on_end(void *self, const XML_Char *) { static_cast<XmlReader *>(self)->end_element(); }

void XmlReader::start_element(const XML_Char *name, const XML_Char **atts)
{
   // expat may still deliver events after XML_StopParser, such as the end of an empty element; the
   // flag keeps them from touching the tree or the stack.
   if (ended_)
      return;
   XmlElement *parent = open_.empty() ? nullptr : open_.back();
   const int depth = parent ? parent->depth_ + 1 : (target_ ? target_->depth_ : 0);
   // Depth starts at 0 for a root, so depth 999 is level 1000 and the last one accepted. A target
   // starts at its own depth and has that many fewer levels below it.
   if (depth >= max_level)
   {
      report(line_here(), "elements nested too deeply");
      // Set before the stop, which makes XML_Parse return an error: feed sees the flag and does
      // not report a second one.
      ended_ = true;
      XML_StopParser(parser_, XML_FALSE);
      return;
   }

   XmlElement::Shape shape{to_bytes(name), {}};
   if (atts[0])
   {
      // expat refuses a repeated attribute name, so sorting leaves each name once
      std::size_t count = 0;
      // atts alternates names and values up to a null, so "a", "1", "b", "2", null counts as 2.
      while (atts[2 * count])
         ++count;
      shape.attrs.reserve(count);
      for (; atts[0]; atts += 2)
         shape.attrs.emplace_back(to_bytes(atts[0]), to_bytes(atts[1]));
      std::sort(shape.attrs.begin(), shape.attrs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
   }
   auto shared = std::make_shared<const XmlElement::Shape>(std::move(shape));
   XmlElement *el = nullptr;
   // Only the top-level element goes into the target, which already has its ordinal, parent and
   // depth; just the shape and line are filled in.
   if (!parent && target_)
   {
      el = target_;
      el->shape_ = std::move(shared);
      el->line_ = line_here();
   }
   else
   {
      el = new XmlElement(std::move(shared), parent, line_here());
      if (parent)
         parent->add_child(el);
      else
         root_ = el;
   }
   open_.push_back(el);
}

void XmlReader::end_element()
{
   if (ended_ || open_.empty())
      return;
   open_.pop_back();
   if (open_.empty() && target_)
   {
      // Start of the end tag plus its length: in "<a></a>" that is 3 + 4, so 7 bytes are used up.
      consumed_ = static_cast<unsigned long long>(XML_GetCurrentByteIndex(parser_)) +
                  static_cast<unsigned long long>(XML_GetCurrentByteCount(parser_));
      complete_ = true;
      ended_ = true;
      XML_StopParser(parser_, XML_FALSE);
   }
}

bool XmlReader::feed(const char *data, std::size_t len, bool final)
{
   if (ended_)
      return false;
   // Stops looking at the first other character and stays false for all later pieces.
   for (std::size_t i = 0; only_blank_ && i < len; ++i)
      only_blank_ = is_xml_blank(data[i]);

   // the callers hand the text over in pieces of at most 1 MiB, which fit expat's int length
   if (XML_Parse(parser_, data, static_cast<int>(len), final) == XML_STATUS_ERROR)
   {
      if (!ended_)
      {
         ended_ = true;
         const XML_Error code = XML_GetErrorCode(parser_);
         // white space alone after the last element of a stream is no error
         if (!(target_ && only_blank_ && code == XML_ERROR_NO_ELEMENTS))
            report(line_base_ + static_cast<long>(XML_GetErrorLineNumber(parser_)), XML_ErrorString(code));
      }
      return false;
   }
   if (final)
      ended_ = true;
   return !ended_;
}

XmlElement *XmlReader::read_file(const std::string &path, std::ostream &errors, std::uint64_t max_bytes,
                                 std::string *text, const std::string &name)
{
   if (text)
      text->clear();
   const ReadDescriptor file(path);
   if (file.fd < 0)
      return nullptr;
   XmlReader reader(name.empty() ? base_name_of_path(path) : name, 0, nullptr, errors);
   long newlines = 0;
   bool ends_in_newline = true;
   struct stat st;
   // Only a regular file has a size to check beforehand; a pipe or device is held to the bound by
   // the running total in the loop.
   const bool regular(::fstat(file.fd, &st) == 0 && S_ISREG(st.st_mode));
   if (regular && static_cast<std::uint64_t>(st.st_size) > max_bytes)
      reader.report_too_large(max_bytes);
   else
   {
      if (text && regular)
         text->reserve(static_cast<std::size_t>(st.st_size));
      std::vector<char> buffer(std::size_t(1) << 20);
      std::uint64_t total = 0;
      for (bool first = true;; first = false)
      {
         const ssize_t got = read_full(file.fd, buffer.data(), buffer.size());
         if (got < 0)
            return nullptr;
         const std::size_t size = static_cast<std::size_t>(got);
         total += size;
         // Checked before the piece is parsed, so the piece that crosses the bound adds nothing to
         // the tree.
         if (total > max_bytes)
         {
            if (!reader.ended_)
               reader.report_too_large(max_bytes);
            break;
         }
         if (size == 0)
         {
            // Tells expat that the text is complete; elements still open become an error only
            // here.
            reader.feed(nullptr, 0, true);
            break;
         }
         if (text && !reader.ended_) // after an error the text is of no use
            text->append(buffer.data(), size);
         newlines += static_cast<long>(std::count(buffer.data(), buffer.data() + size, '\n'));
         ends_in_newline = buffer[size - 1] == '\n';
         // a UTF-8 byte order mark would make expat decode the text as UTF-8
         const std::size_t skip = first && size >= 3 && std::memcmp(buffer.data(), "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
         // after an error the rest is only counted, for the line total
         reader.feed(buffer.data() + skip, size - skip, false);
      }
   }
   // A text without any element still gives a tree, with an empty tag and its error count, because
   // null means that the file could not be opened or read.
   XmlElement *root = reader.root_ ? reader.root_ : new XmlElement(nullptr, nullptr, 1);
   root->errors_ = static_cast<unsigned>(reader.errors_);
   // An unfinished last line counts too: "a\nb" and "a\nb\n" both give 2, an empty file 0.
   root->line_total_ = static_cast<int>(newlines + (ends_in_newline ? 0 : 1));
   return root;
}

void XmlReader::read_stream(std::istream &is, XmlElement &target, std::ostream &errors)
{
   const std::streampos start = is.tellg();
   const bool seekable = start != std::streampos(-1);
   // Lets error and element lines count from the start of the stream, even when earlier elements
   // have already been read from it.
   const long line_base = seekable ? newlines_before(is, start) : 0;

   XmlReader reader("xfields", line_base, &target, errors);
   std::vector<char> buf(64 * 1024);
   for (bool more = true; more;)
   {
      is.read(buf.data(), static_cast<std::streamsize>(buf.size()));
      const auto got = static_cast<std::size_t>(is.gcount());
      // A text that exactly fills the buffer is not yet known to be the last; the next read then
      // gets 0 bytes and ends it.
      const bool last = got < buf.size();
      more = reader.feed(buf.data(), got, last) && !last;
   }
   target.errors_ = static_cast<unsigned>(reader.errors_);
   // No element was started, so the line where reading began stands in.
   if (!target.line_)
      target.line_ = static_cast<int>(line_base + 1);

   if (!seekable)
      return;
   is.clear();
   // The buffer usually reaches past the element, so the stream goes back: from a start of 100
   // with 7 bytes consumed, to 107.
   if (reader.complete_)
      is.seekg(start + static_cast<std::streamoff>(reader.consumed_));
   else
      is.seekg(0, std::ios::end); // malformed or nothing left: the text is used up
   is.peek();                     // sets end-of-file when nothing follows
}

} // namespace ZELK
