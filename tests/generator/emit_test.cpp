// The line helpers put their pieces straight into the stream's buffer: the bytes
// and the stream's state must be what the stream's own insertions give.

#include <climits>
#include <sstream>

#include <gtest/gtest.h>

#include "generator/emit.hpp"

namespace ZELK::testing {
namespace {

/// The text the stream's own insertions give for the same pieces.
template <typename... Pieces>
std::string inserted(std::ios_base::fmtflags flags, const Pieces &...pieces)
{
   // The flags go in before the pieces, since they decide how the integers are written. The line
   // break is added here because line() writes its own.
   std::ostringstream os;
   os.flags(flags);
   ((os << pieces), ...);
   os << '\n';
   return os.str();
}

// Counterpart of inserted(): the same flags and pieces, but written by line(), so that a
// difference between the two results comes from the helper.
template <typename... Pieces>
std::string lined(std::ios_base::fmtflags flags, const Pieces &...pieces)
{
   std::ostringstream os;
   os.flags(flags);
   line(os, pieces...);
   return os.str();
}

TEST(Emit, PiecesAreTheBytesOfTheStreamsInsertions)
{
   const std::string text("class X");
   const char *pointer = "ptr";
   const std::string_view view("view");
   // The second set of flags shows whether line() respects the stream's base. Under it 42u becomes
   // 0x2a, while 0 stays 0 without a prefix and 2.5 is unchanged.
   for (const std::ios_base::fmtflags flags :
        {std::ios_base::skipws | std::ios_base::dec, std::ios_base::hex | std::ios_base::showbase})
   {
      SCOPED_TRACE(flags);
      EXPECT_EQ(lined(flags, text, ' ', "lit", pointer, view, 0, -7, 42u, 65535L, ULLONG_MAX, LLONG_MIN, true,
                      static_cast<unsigned short>(9), static_cast<signed char>('s'), 2.5),
                inserted(flags, text, ' ', "lit", pointer, view, 0, -7, 42u, 65535L, ULLONG_MAX, LLONG_MIN, true,
                         static_cast<unsigned short>(9), static_cast<signed char>('s'), 2.5));
   }
   EXPECT_EQ(lined(std::ios_base::skipws | std::ios_base::dec), "\n");
}

// A width is a minimum and never cuts digits: 7 in width 4 gets three spaces, while 12345 in width
// 3 and 0x1bc in width 2 keep all their digits. lower_hex fills with zeros, so 0xa in width 2
// gives 0a.
TEST(Emit, AlignedAndHexNumbers)
{
   EXPECT_EQ(lined(std::ios_base::skipws | std::ios_base::dec, '{', right_aligned(7, 4), ',', right_aligned(-12, 2),
                   ',', right_aligned(12345, 3), ",0x", lower_hex(0xa, 2), ' ', lower_hex(0x1bcU, 2), ' ',
                   lower_hex(0xdeadbeefUL), ' ', lower_hex(0)),
             "{   7,-12,12345,0x0a 1bc deadbeef 0\n");
   std::ostringstream hexed;
   hexed << std::hex << std::uppercase;
   line(hexed, right_aligned(255, 5), lower_hex(255, 4));
   EXPECT_EQ(hexed.str(), "  25500ff\n"); // the stream's flags do not change them
}

TEST(Emit, CommentsAreTheCommentTextInLinesAndInsertions)
{
   // The second text holds what could upset a one-line comment: a line break ends it, a backslash
   // at the end of a line continues it, and the last three characters are the old trigraph for a
   // backslash.
   for (const std::string text : {"plain path A::B", "two\nlines\\ and ?\?/", ""})
   {
      SCOPED_TRACE(text);
      std::ostringstream lined, inserted;
      line(lined, "// ", comment(text));
      inserted << "// " << comment(text) << '\n';
      EXPECT_EQ(lined.str(), "// " + comment_text(text) + "\n");
      EXPECT_EQ(inserted.str(), lined.str());
   }
}

/// Takes only the first `room` characters, as a full disk would.
class SmallBuf : public std::streambuf
{
public:
   // No put area is set up, so single characters go to overflow() and blocks to xsputn(), and the
   // limit holds for both.
   explicit SmallBuf(std::size_t room) : room_(room) {}
   std::string taken;

protected:
   int_type overflow(int_type c) override
   {
      if (traits_type::eq_int_type(c, traits_type::eof()) || taken.size() >= room_)
         return traits_type::eof();
      taken += traits_type::to_char_type(c);
      return c;
   }
   std::streamsize xsputn(const char *s, std::streamsize n) override
   {
      // taken never grows beyond room_, so the subtraction cannot wrap. A result below n is how
      // the stream learns that the write fell short.
      const std::streamsize took(std::min<std::streamsize>(n, static_cast<std::streamsize>(room_ - taken.size())));
      taken.append(s, static_cast<std::size_t>(took));
      return took;
   }

private:
   std::size_t room_;
};

TEST(Emit, AShortWriteMarksTheStreamBadAsAnInsertionWould)
{
   // The first line is 11 characters long with its line break. Room 0 fails at once, 3 stops
   // inside "abcd", 5 stops before 123, 9 splits "fg", and 12 takes the whole line plus the "n" of
   // "never".
   for (const std::size_t room : {0u, 3u, 5u, 9u, 12u})
   {
      SCOPED_TRACE(room);
      SmallBuf ours(room), theirs(room);
      std::ostream our_stream(&ours), their_stream(&theirs);
      line(our_stream, "abcd", 'e', 123, std::string("fg"));
      line(our_stream, "never");
      their_stream << "abcd" << 'e' << 123 << std::string("fg") << '\n' << "never" << '\n';
      EXPECT_EQ(ours.taken, theirs.taken);
      EXPECT_EQ(our_stream.rdstate(), their_stream.rdstate());
   }
}

} // namespace
} // namespace ZELK::testing
