// Reading files: bytes, ordinals, positions, lines, errors and limits.

#include "xml/xml_test_files.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/xml_reader.hpp"

using namespace ZELK;
using namespace xmltest;

namespace {

// Feeds small XML texts to the reader through scratch files, pipes and string streams, and checks
// the resulting trees against exact bytes, ordinals, positions, line numbers and error lines. A
// Tree owns its root and, through it, the elements below, so pointers taken from child hold only
// while that Tree lives. Malformed or oversized input still gives a tree, holding what was read
// before the fault and an error count of 1, whereas a path that cannot be read gives null and
// leaves the reason in errno.
std::string attr(const XmlElement &el, const std::string &name)
{
   std::string value = "<absent>";
   el.GetAttr(name, value);
   return value;
}

// The index counts from 0, unlike GetPositionNumber, which counts siblings from 1. An index past
// the last child gives null.
const XmlElement *child(const XmlElement &el, int index)
{
   for (const XmlElement *c : *el.GetChildElements())
      if (index-- == 0)
         return c;
   return nullptr;
}

std::string nested(int levels)
{
   std::string text;
   for (int i = 0; i < levels; ++i)
      text += "<e>\n";
   for (int i = 0; i < levels; ++i)
      text += "</e>\n";
   return text;
}

/// A pipe whose reading end a path names, written from a thread: the text's first
/// bytes one at a time, then the rest.
class PipeText
{
public:
   explicit PipeText(std::string text)
   {
      ::signal(SIGPIPE, SIG_IGN); // a write the reader no longer takes fails
      if (::pipe(ends_) != 0)
         ADD_FAILURE() << "no pipe";
      // The thread owns its text by move but reaches ends_ through this, so the object must
      // outlive it; the destructor's join sees to that. Closing the writing end is what gives the
      // reader its end of input.
      writer_ = std::thread([this, text = std::move(text)] {
         for (std::size_t done = 0; done < text.size();)
         {
            // A 10-byte text goes out as 1, 1, 1, 1 and 6 bytes, which splits a three-byte order
            // mark across writes.
            const std::size_t piece = done < 4 ? 1 : text.size() - done;
            const ssize_t wrote = ::write(ends_[1], text.data() + done, piece);
            if (wrote <= 0)
               break;
            done += static_cast<std::size_t>(wrote);
            // Without the pause the single bytes could gather in the pipe and reach the reader in
            // one piece.
            if (done <= 4)
               std::this_thread::sleep_for(std::chrono::milliseconds(2));
         }
         ::close(ends_[1]);
      });
   }
   ~PipeText()
   {
      ::close(ends_[0]);
      // The reading end must be closed before this join: a writer blocked on a full pipe then gets
      // an error and leaves its loop, where otherwise the join could wait forever.
      writer_.join();
   }
   // Names a descriptor of this process, so the path is good only while this object lives.
   std::string path() const { return "/dev/fd/" + std::to_string(ends_[0]); }

private:
   int ends_[2] = {-1, -1};
   std::thread writer_;
};

std::string dump(const XmlElement &root)
{
   std::ostringstream os;
   os << root;
   return os.str();
}

} // namespace

TEST(XmlEncoding, BytesAndReferencesComeBackAsWritten)
{
   struct Case
   {
      const char *value; // as written in the file
      const char *bytes; // as read
   } const cases[] = {
      {"caf\xE9", "caf\xE9"},   // Latin-1 byte in a file declared UTF-8
      {"\xC3\xA9", "\xC3\xA9"}, // UTF-8 bytes stay two bytes
      {"a&amp;b&lt;&gt;&quot;", "a&b<>\""},
      {"&#65;&#x42;", "AB"},
      {"&#233;", "\xE9"},
      {"&#8364;", "\xE2\x82\xAC"}, // above 255: its UTF-8 bytes
      {"\xFF\x80", "\xFF\x80"},
   };
   for (const auto &c : cases)
   {
      // Each value is read twice, here under a UTF-8 declaration and below after a byte order
      // mark, and must give the same bytes. The \xE9 in the tag shows that names keep raw bytes
      // too.
      const Tree root = read_text("encoding.xml", std::string("<?xml version='1.0' encoding='UTF-8'?>\n<r\xE9 v='") +
                                                     c.value + "'/>\n");
      ASSERT_TRUE(root);
      EXPECT_EQ(root->GetErrorCount(), 0) << c.value;
      EXPECT_EQ(root->GetTagName(), "r\xE9");
      EXPECT_EQ(attr(*root, "v"), c.bytes) << c.value;

      const Tree marked = read_text("bom.xml", std::string("\xEF\xBB\xBF<r v='") + c.value + "'/>");
      ASSERT_TRUE(marked);
      EXPECT_EQ(attr(*marked, "v"), c.bytes) << "after a byte order mark: " << c.value;
   }
}

TEST(XmlOrder, OrdinalsRiseThroughFilesAndLaterElements)
{
   const Tree first = read_text("ord1.xml", "<a><b/><c><d/></c></a>");
   const Tree second = read_text("ord2.xml", "<a><b/></a>");
   std::istringstream text("<f/>");
   const Tree later(new XmlElement(text, 0, nullptr, 0, 0, nullptr));

   const XmlElement *b1 = child(*first, 0), *c1 = child(*first, 1), *d1 = child(*c1, 0);
   const XmlElement *order[] = {first.get(), b1, c1, d1, second.get(), child(*second, 0), later.get()};
   // Only the steps between ordinals are compared, since other tests in the same process may have
   // used up earlier numbers. No other element may be made between these reads, or a step would
   // exceed 1.
   for (std::size_t i = 1; i < std::size(order); ++i)
      EXPECT_EQ(order[i]->GetOrdinal(), order[i - 1]->GetOrdinal() + 1) << i;

   // a set mixing both trees keeps every element, those of the first file first
   XmlElement::XmlSet mixed;
   first->find("a/b", mixed);
   second->find("a/b", mixed);
   // Both elements are the first child of an a, so an ordering by place within the tree would take
   // them for duplicates and drop one.
   ASSERT_EQ(mixed.size(), 2u);
   EXPECT_EQ(*mixed.begin(), b1);
}

TEST(XmlOrder, PositionsAndInsert)
{
   const Tree root = read_text("pos.xml", "<a><b><x/><y/></b><c/><d/></a>");
   EXPECT_EQ(root->GetPositionNumber(), 0);
   EXPECT_EQ(root->GetDepth(), 0);
   const XmlElement *b = child(*root, 0);
   EXPECT_EQ(b->GetPositionNumber(), 1);
   EXPECT_EQ(child(*root, 2)->GetPositionNumber(), 3);
   EXPECT_EQ(child(*b, 1)->GetPositionNumber(), 2);
   EXPECT_EQ(child(*b, 1)->GetParent(), b);

   std::istringstream text("<e/>");
   // Naming root as the parent here does not make it a child: the position stays 0 until Insert
   // appends it after the three existing children as number 4.
   auto *made = new XmlElement(text, 0, root.get(), 0, 0, nullptr);
   EXPECT_EQ(made->GetPositionNumber(), 0);
   ASSERT_TRUE(root->Insert(made));
   EXPECT_EQ(made->GetPositionNumber(), 4);
   EXPECT_EQ(made->GetParent(), root.get());
   EXPECT_EQ(root->GetChildCount(), 4);
   EXPECT_EQ(child(*root, 3), made);

   // refused: the caller keeps what it offered
   EXPECT_FALSE(root->Insert(nullptr));
   EXPECT_FALSE(root->Insert(root.get()));
   EXPECT_FALSE(root->Insert(made));
   auto *other = const_cast<XmlElement *>(child(*b, 0));
   EXPECT_FALSE(root->Insert(other)); // owned by b
   const Tree loose = read_text("pos2.xml", "<p><q/></p>");
   EXPECT_FALSE(const_cast<XmlElement *>(child(*loose, 0))->Insert(loose.get())); // its own ancestor
   EXPECT_EQ(root->GetChildCount(), 4);
}

TEST(XmlLines, LineNumbersAndTotals)
{
   const Tree root = read_text("lines.xml", "<a>\n  <b\n c='1'/>\n\n<c/></a>");
   EXPECT_EQ(root->GetLineNumber(), 1);
   EXPECT_EQ(child(*root, 0)->GetLineNumber(), 2);
   EXPECT_EQ(child(*root, 1)->GetLineNumber(), 5);

   // A line end closes a line without opening another, and text after the last one counts as a
   // line more: four line ends give 4, "<a>\n</a>" gives 2. \r\n counts once.
   struct Case
   {
      const char *text;
      int total;
   } const cases[] = {
      {"<a/>", 1}, {"<a/>\n", 1}, {"<a>\n</a>", 2}, {"\n\n<a/>\n\n", 4}, {"", 0}, {"<a/>\r\n<!-- -->", 2},
   };
   for (const auto &c : cases)
   {
      std::ostringstream errors;
      const Tree read = read_text("total.xml", c.text, errors);
      ASSERT_TRUE(read);
      EXPECT_EQ(read->GetLineTotal(), c.total) << c.text;
   }
}

TEST(XmlErrors, OneLineAndTheTreeSoFar)
{
   // An element is kept once its start tag is complete, even if it is still open at the fault:
   // bad.xml keeps b and the unclosed c. In amp.xml the fault lies inside the root's own tag, so
   // the root has an empty name.
   struct Case
   {
      const char *name;
      std::string text;
      const char *line; // on the error stream
      const char *root; // tag of the root kept
      int children;
   } const cases[] = {
      {"bad.xml", "<a>\n<b/>\n<c>\n</a>\n", "bad.xml:4: error: mismatched tag\n", "a", 2},
      {"junk.xml", "<a/>\n<b/>", "junk.xml:2: error: junk after document element\n", "a", 0},
      {"empty.xml", "", "empty.xml:1: error: no element found\n", "", 0},
      {"blank.xml", "\n  \n", "blank.xml:3: error: no element found\n", "", 0},
      {"amp.xml", "<a v='&'/>", "amp.xml:1: error: not well-formed (invalid token)\n", "", 0},
      {"deep.xml", nested(1001), "deep.xml:1001: error: elements nested too deeply\n", "e", 1},
   };
   for (const auto &c : cases)
   {
      std::ostringstream errors;
      const Tree root = read_text(c.name, c.text, errors);
      // The whole stream is compared, so a second error line would fail the case as well.
      EXPECT_EQ(errors.str(), c.line);
      ASSERT_TRUE(root);
      EXPECT_EQ(root->GetErrorCount(), 1) << c.name;
      EXPECT_EQ(root->GetTagName(), c.root) << c.name;
      EXPECT_EQ(root->GetChildCount(), c.children) << c.name;
   }
}

TEST(XmlErrors, ThousandLevelsAreReadDumpedAndFreed)
{
   std::ostringstream errors;
   Tree root = read_text("deep1000.xml", nested(1000), errors);
   EXPECT_EQ(errors.str(), "");
   ASSERT_TRUE(root);
   EXPECT_EQ(root->GetErrorCount(), 0);
   const XmlElement *el = root.get();
   while (el->GetChildCount())
      el = child(*el, 0);
   EXPECT_EQ(el->GetDepth(), 999);
   EXPECT_EQ(el->GetLineNumber(), 1000);
   std::ostringstream dump;
   dump << *root;
   // The dump indents two spaces a level, 1998 for depth 999; the leading line end makes the match
   // exact, as a deeper indent would otherwise also contain it.
   EXPECT_NE(dump.str().find('\n' + std::string(2 * 999, ' ') + "<e/>\n"), std::string::npos);

   // a stream element read for a parent counts its levels from that parent
   const XmlElement *at998 = el->GetParent();
   // Both constructors read from this one stream, the second going on where the first stopped, so
   // their order decides which f each gets.
   std::istringstream text("<f><v/></f><f><v/></f>");
   testing::internal::CaptureStderr();
   // Its parent is at depth 997, so f lands at 998 and v at 999, the thousandth level. One parent
   // lower, v would be at depth 1000, which is refused.
   const XmlElement fits(text, 0, const_cast<XmlElement *>(at998->GetParent()), 0, 0, nullptr);
   const XmlElement too_deep(text, 0, const_cast<XmlElement *>(at998), 0, 0, nullptr);
   EXPECT_EQ(testing::internal::GetCapturedStderr(), "xfields:1: error: elements nested too deeply\n");
   EXPECT_EQ(fits.GetErrorCount(), 0);
   EXPECT_EQ(too_deep.GetErrorCount(), 1);
   root.reset();
}

TEST(XmlErrors, UnreadableFileGivesNull)
{
   // Cleared so that a value left by an earlier call cannot satisfy the check.
   errno = 0;
   EXPECT_EQ(XmlElement::Factory(scratch_path("no-such-file.xml")), nullptr);
   EXPECT_EQ(errno, ENOENT);
   errno = 0;
   EXPECT_EQ(XmlElement::Factory(ZKC_TEST_TMP), nullptr);
   EXPECT_EQ(errno, EISDIR);
}

TEST(XmlPipes, APipeReadsLikeTheFileAndOnce)
{
   // The cases include a byte order mark split over several writes, text left over after an error,
   // a text sent wholly as single bytes, and a pipe closed without any data.
   const std::string cases[] = {
      "<a>\n  <b c='1'/>\n<d/></a>\n", "\xEF\xBB\xBF<r v='caf\xE9'/>", "<a>\n<b/>\n<c>\n</a>\n\n\n", "<a/>", "",
   };
   for (const std::string &text : cases)
   {
      const std::string path = write_file("piped.xml", text);
      std::string file_text, pipe_text;
      std::ostringstream file_errors, pipe_errors;
      // The last argument receives the input's bytes as they came, byte order mark included, and
      // also what follows the point where parsing failed.
      const Tree from_file(XmlReader::read_file(path, file_errors, XmlReader::max_input_bytes, &file_text));
      const std::string file_err = file_errors.str();
      PipeText pipe(text);
      const Tree from_pipe(XmlReader::read_file(pipe.path(), pipe_errors, XmlReader::max_input_bytes, &pipe_text));
      // The comparison below skips past the first colon, as the two names differ. With no error,
      // find gives npos, npos + 1 wraps to 0, and two empty strings are compared.
      const std::string pipe_err = pipe_errors.str();
      ASSERT_TRUE(from_file && from_pipe) << text;
      EXPECT_EQ(file_text, text);
      EXPECT_EQ(pipe_text, text);
      EXPECT_EQ(dump(*from_pipe), dump(*from_file)) << text;
      EXPECT_EQ(from_pipe->GetErrorCount(), from_file->GetErrorCount()) << text;
      EXPECT_EQ(from_pipe->GetLineTotal(), from_file->GetLineTotal()) << text;
      // the same line but for the name the error gives
      EXPECT_EQ(pipe_err.substr(pipe_err.find(':') + 1), file_err.substr(file_err.find(':') + 1)) << text;
   }
}

TEST(XmlLargeSchema, PublishedSchemaReadsWhole)
{
   const std::string path = std::string(ZKC_SHARED_SCHEMAS) + "/FIX50SP2.xml";
   if (!std::ifstream(path))
      GTEST_SKIP() << "no shared schemas at " << ZKC_SHARED_SCHEMAS;
   const Tree root(XmlElement::Factory(path));
   ASSERT_TRUE(root);
   EXPECT_EQ(root->GetErrorCount(), 0);
   EXPECT_EQ(root->GetTagName(), "fix");
   EXPECT_GT(root->GetLineTotal(), 20000);
   XmlElement::XmlSet fields;
   EXPECT_GT(root->find("fix/fields/field", fields), 1000);
   // The set runs in ordinal order, so within one file its first element stands on an earlier line
   // than its last.
   EXPECT_LT((*fields.begin())->GetLineNumber(), (*fields.rbegin())->GetLineNumber());
}

// An input is read no further than the bound: a file by its size, before reading, and
// an endless pipe where it passes the bound; the tree read so far and one error.
TEST(XmlLimits, InputBeyondTheBound)
{
   const std::uint64_t bound = std::uint64_t(1) << 20;
   // The tags and line end take 3 + 4 + 4 + 1 = 12 bytes, so the padding brings the text to
   // exactly the bound; past.xml is one byte longer.
   const std::string within = "<r>" + std::string(bound - 12, ' ') + "<a/></r>\n";
   ASSERT_EQ(within.size(), bound);
   struct Case
   {
      const char *name;
      std::string text;
      const char *line; // on the error stream
   } const cases[] = {
      {"at.xml", within, ""},
      {"past.xml", within + " ", "past.xml: error: input larger than 1 MiB\n"},
   };
   for (const auto &c : cases)
   {
      std::ostringstream errors;
      const Tree root(XmlElement::Factory(write_file(c.name, c.text), errors, bound));
      ASSERT_TRUE(root);
      EXPECT_EQ(errors.str(), c.line) << c.name;
      EXPECT_EQ(root->GetErrorCount(), *c.line ? 1 : 0) << c.name;
   }

   // A FIFO left by an earlier run is removed first, since mkfifo fails on a name that exists.
   const std::string fifo = scratch_path("endless");
   ::unlink(fifo.c_str());
   ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
   ::signal(SIGPIPE, SIG_IGN); // the writer's write then fails once the reader has gone
   // Opening a FIFO blocks until its other end is opened too, so writing and reading need separate
   // threads.
   std::thread writer([&fifo] {
      std::ofstream os(fifo, std::ios::binary);
      os << "<r>\n";
      const std::string piece(4096, '\n');
      // Each round adds 4100 bytes, so the 256th passes the bound of 1048576. The loop ends only
      // when a write fails, which happens once the reader has closed its end.
      while (os << "<a/>" << piece)
         ;
   });
   std::ostringstream errors;
   const Tree root(XmlElement::Factory(fifo, errors, bound));
   ::unlink(fifo.c_str());
   // Has to follow the read, because the writer does not stop while the FIFO is still being read.
   writer.join();
   ASSERT_TRUE(root);
   EXPECT_EQ(errors.str(), "endless: error: input larger than 1 MiB\n");
   EXPECT_EQ(root->GetErrorCount(), 1);
   EXPECT_EQ(root->GetTagName(), "r");
   EXPECT_EQ(XmlReader::too_large_text(XmlReader::max_input_bytes), "input larger than 64 MiB");
}
