#include "engine/xml_reader.hpp"

#include "engine/utilities.hpp"
#include "engine/xml_element.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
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
      if ((c == 0xC2 || c == 0xC3) && (static_cast<unsigned char>(p[1]) & 0xC0) == 0x80)
      {
         out += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(p[1]) & 0x3F));
         p += 2;
      }
      else
         out += *p++;
   }
   return out;
}

bool is_xml_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// Closes a file descriptor when it goes, keeping errno.
struct FileCloser
{
   int fd;
   ~FileCloser()
   {
      const int failure = errno;
      ::close(fd);
      errno = failure;
   }
};

/// Counts the lines of a text given piece by piece, as line_total() of the whole would.
struct LineCounter
{
   long long newlines = 0;
   bool ends_open = false; // the last byte is not a newline

   void add(const char *data, std::size_t len)
   {
      if (len == 0)
         return;
      newlines += std::count(data, data + len, '\n');
      ends_open = data[len - 1] != '\n';
   }
   int total() const { return static_cast<int>(newlines + (ends_open ? 1 : 0)); }
};

/// Appends up to count bytes of the file to bytes, fewer only at its end: the count
/// read, or -1 (errno set) when a read fails.
long long read_up_to(int fd, std::string &bytes, std::size_t count)
{
   const std::size_t used = bytes.size();
   bytes.resize(used + count);
   std::size_t got = 0;
   while (got < count)
   {
      const ssize_t now = ::read(fd, &bytes[used + got], count - got);
      if (now < 0 && errno == EINTR)
         continue;
      if (now < 0)
      {
         bytes.resize(used);
         return -1;
      }
      if (now == 0)
         break;
      got += static_cast<std::size_t>(now);
   }
   bytes.resize(used + got);
   return static_cast<long long>(got);
}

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
      is.read(buf, static_cast<std::streamsize>(std::min<std::streamoff>(left, sizeof buf)));
      const auto got = is.gcount();
      newlines += static_cast<long>(std::count(buf, buf + got, '\n'));
      left -= got;
      if (got == 0)
         break;
   }
   is.clear();
   is.seekg(offset);
   return newlines;
}

} // namespace

XmlReader::XmlReader(const std::string &name, long line_base, XmlElement *target)
   : parser_(XML_ParserCreate("ISO-8859-1")), name_(name), line_base_(line_base), target_(target)
{
   XML_SetUserData(parser_, this);
   XML_SetElementHandler(parser_, &XmlReader::on_start, &XmlReader::on_end);
}

XmlReader::~XmlReader() { XML_ParserFree(parser_); }

int XmlReader::line_here() const
{
   return static_cast<int>(line_base_ + static_cast<long>(XML_GetCurrentLineNumber(parser_)));
}

void XmlReader::report(long line, const char *message)
{
   ++errors_;
   std::cerr << name_ << ':' << line << ": error: " << message << '\n';
}

void XmlReader::report_too_large()
{
   ++errors_;
   ended_ = true;
   std::cerr << name_ << ": error: larger than " << (max_input_bytes >> 20)
             << " MiB, the most an input file may hold\n";
}

void XMLCALL XmlReader::on_start(void *self, const XML_Char *name, const XML_Char **atts)
{
   static_cast<XmlReader *>(self)->start_element(name, atts);
}

void XMLCALL XmlReader::on_end(void *self, const XML_Char *) { static_cast<XmlReader *>(self)->end_element(); }

void XmlReader::start_element(const XML_Char *name, const XML_Char **atts)
{
   if (ended_)
      return;
   XmlElement *parent = open_.empty() ? nullptr : open_.back();
   const int depth = parent ? parent->depth_ + 1 : (target_ ? target_->depth_ : 0);
   if (depth >= max_level)
   {
      report(line_here(), "elements nested too deeply");
      ended_ = true;
      XML_StopParser(parser_, XML_FALSE);
      return;
   }

   XmlElement::Shape shape{to_bytes(name), {}};
   if (atts[0])
   {
      // expat refuses a repeated attribute name, so sorting leaves each name once
      std::size_t count = 0;
      while (atts[2 * count])
         ++count;
      shape.attrs.reserve(count);
      for (; atts[0]; atts += 2)
         shape.attrs.emplace_back(to_bytes(atts[0]), to_bytes(atts[1]));
      std::sort(shape.attrs.begin(), shape.attrs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
   }
   auto shared = std::make_shared<const XmlElement::Shape>(std::move(shape));
   XmlElement *el = nullptr;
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
   for (std::size_t i = 0; only_blank_ && i < len; ++i)
      only_blank_ = is_xml_blank(data[i]);

   constexpr std::size_t piece = std::size_t(1) << 26;
   do
   {
      const std::size_t now = std::min(len, piece);
      const bool last = final && now == len;
      if (XML_Parse(parser_, data, static_cast<int>(now), last) == XML_STATUS_ERROR)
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
      data += now;
      len -= now;
   } while (len > 0);
   if (final)
      ended_ = true;
   return !ended_;
}

XmlElement *XmlReader::read_file(const std::string &path, std::string *text)
{
   const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
   if (fd < 0)
      return nullptr;
   const FileCloser closer{fd};
   XmlReader reader(base_name_of_path(path), 0, nullptr);
   std::string unkept;
   std::string &bytes = text ? *text : unkept;
   bytes.clear();
   struct stat st;
   const bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
   bool too_large = sized && static_cast<unsigned long long>(st.st_size) > max_input_bytes;
   if (text && sized && !too_large)
      bytes.reserve(static_cast<std::size_t>(st.st_size) + 1);
   LineCounter lines;
   unsigned long long total = 0;
   bool at_end = false;
   // Each piece is parsed as soon as it is read, so that a text that is not XML ends
   // the reading early. The pieces double in size: expat scans an unfinished token
   // again from its start with every piece, and few pieces keep that linear.
   std::size_t piece = 64 * 1024;
   bool bom_decided = false;
   while (!too_large && !reader.ended_)
   {
      const std::size_t from = text ? bytes.size() : 0;
      if (!text)
         bytes.clear();
      // never more than one byte past the bound
      const std::size_t want =
         static_cast<std::size_t>(std::min<unsigned long long>(piece, max_input_bytes + 1 - total));
      const long long got = read_up_to(fd, bytes, want);
      if (got < 0)
      {
         delete reader.root_;
         return nullptr;
      }
      at_end = static_cast<std::size_t>(got) < want;
      total += static_cast<unsigned long long>(got);
      too_large = total > max_input_bytes;
      if (too_large)
         break;
      lines.add(bytes.data() + from, static_cast<std::size_t>(got));
      std::size_t skip = 0;
      if (!bom_decided)
      {
         // a UTF-8 byte order mark would make expat decode the text as UTF-8
         bom_decided = true;
         skip = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
      }
      reader.feed(bytes.data() + from + skip, static_cast<std::size_t>(got) - skip, at_end);
      piece = std::min<std::size_t>(piece * 2, std::size_t(1) << 26);
   }
   if (too_large)
      reader.report_too_large();
   // after an error the rest is read only for its lines, which the tree counts
   while (!too_large && !at_end)
   {
      unkept.clear();
      const long long got = read_up_to(fd, unkept, 1 << 20);
      if (got < 0)
      {
         delete reader.root_;
         return nullptr;
      }
      at_end = got == 0;
      total += static_cast<unsigned long long>(got);
      too_large = total > max_input_bytes;
      lines.add(unkept.data(), static_cast<std::size_t>(got));
   }
   XmlElement *root = reader.root_ ? reader.root_ : new XmlElement(nullptr, nullptr, 1);
   root->errors_ = static_cast<unsigned>(reader.errors_);
   root->line_total_ = lines.total();
   return root;
}

void XmlReader::read_stream(std::istream &is, XmlElement &target)
{
   const std::streampos start = is.tellg();
   const bool seekable = start != std::streampos(-1);
   const long line_base = seekable ? newlines_before(is, start) : 0;

   XmlReader reader("xfields", line_base, &target);
   std::vector<char> buf(64 * 1024);
   for (bool more = true; more;)
   {
      is.read(buf.data(), static_cast<std::streamsize>(buf.size()));
      const auto got = static_cast<std::size_t>(is.gcount());
      const bool last = got < buf.size();
      more = reader.feed(buf.data(), got, last) && !last;
   }
   target.errors_ = static_cast<unsigned>(reader.errors_);
   if (!target.line_)
      target.line_ = static_cast<int>(line_base + 1);

   if (!seekable)
      return;
   is.clear();
   if (reader.complete_)
      is.seekg(start + static_cast<std::streamoff>(reader.consumed_));
   else
      is.seekg(0, std::ios::end); // malformed or nothing left: the text is used up
   is.peek();                     // sets end-of-file when nothing follows
}

} // namespace ZELK
