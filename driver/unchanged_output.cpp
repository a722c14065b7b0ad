#include "driver/unchanged_output.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/utilities.hpp"
#include "generator/generator.hpp"

namespace ZELK {

namespace {

constexpr std::size_t chunk_size = 64 * 1024;
const char creation_line_end[] = " ***\n";

/// A regular file read in chunks of chunk_size bytes.
class ChunkReader
{
public:
   ChunkReader(int dir, const std::string &name) : buffer_(new char[chunk_size])
   {
      fd_ = openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      struct stat st;
      if (fd_ >= 0 && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode))
         size_ = static_cast<std::size_t>(st.st_size);
      else
         failed_ = true;
   }
   ~ChunkReader()
   {
      if (fd_ >= 0)
         static_cast<void>(close(fd_)); // read only: its close loses nothing
   }
   ChunkReader(const ChunkReader &) = delete;
   ChunkReader &operator=(const ChunkReader &) = delete;

   bool failed() const { return failed_; }
   std::size_t size() const { return size_; }
   const char *data() const { return buffer_.get() + begin_; }
   std::size_t available() const { return end_ - begin_; }
   void consume(std::size_t n) { begin_ += n; }

   /// Reads the next chunk once what the buffer holds is consumed; false at the end of the
   /// file or when reading fails.
   bool fill()
   {
      if (available() > 0)
         return true;
      begin_ = end_ = 0;
      if (failed_)
         return false;
      const ssize_t got = read_full(fd_, buffer_.get(), chunk_size);
      failed_ = got < 0;
      if (!failed_)
         end_ = static_cast<std::size_t>(got);
      return end_ > 0;
   }

private:
   std::unique_ptr<char[]> buffer_;
   int fd_ = -1;
   std::size_t size_ = 0;
   std::size_t begin_ = 0, end_ = 0;
   bool failed_ = false;
};

/// Where the first creation-time line of a text's first chunk begins and ends (after its
/// newline); begin == end when the chunk holds none.
struct LineSpan
{
   std::size_t begin = 0, end = 0;
   bool found() const { return end > begin; }
};

LineSpan creation_line(const char *text, std::size_t size)
{
   const std::string &start(fixed_text(cs_generated_by));
   for (std::size_t at = 0; at + start.size() <= size;)
   {
      const char *line_end = static_cast<const char *>(std::memchr(text + at, '\n', size - at));
      if (!line_end)
         break;
      const std::size_t end = static_cast<std::size_t>(line_end - text) + 1;
      const std::size_t tail = sizeof creation_line_end - 1;
      if (end - at >= start.size() + tail && std::memcmp(text + at, start.data(), start.size()) == 0 &&
          std::memcmp(text + end - tail, creation_line_end, tail) == 0)
         return LineSpan{at, end};
      at = end;
   }
   return LineSpan{};
}

/// The rest of both files, the same bytes.
bool same_rest(ChunkReader &a, ChunkReader &b)
{
   for (;;)
   {
      const bool more_a = a.fill(), more_b = b.fill();
      if (a.failed() || b.failed() || more_a != more_b)
         return false;
      if (!more_a)
         return true;
      const std::size_t n = std::min(a.available(), b.available());
      if (std::memcmp(a.data(), b.data(), n) != 0)
         return false;
      a.consume(n);
      b.consume(n);
   }
}

} // namespace

bool unchanged_but_for_creation_time(int dir, const std::string &new_name, const std::string &current_name)
{
   ChunkReader current(dir, current_name);
   if (current.failed())
      return false;
   ChunkReader fresh(dir, new_name);
   fresh.fill();
   current.fill();
   if (fresh.failed() || current.failed())
      return false;
   const LineSpan in_fresh(creation_line(fresh.data(), fresh.available()));
   const LineSpan in_current(creation_line(current.data(), current.available()));
   if (in_fresh.found() != in_current.found() || in_fresh.begin != in_current.begin ||
       std::memcmp(fresh.data(), current.data(), in_fresh.begin) != 0)
      return false;
   // what follows the creation-time lines (or everything, without them) must be as long, and the same
   if (fresh.size() - in_fresh.end != current.size() - in_current.end)
      return false;
   fresh.consume(in_fresh.end);
   current.consume(in_current.end);
   return same_rest(fresh, current);
}

} // namespace ZELK
