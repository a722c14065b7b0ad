#pragma once
// The first pass's progress line on the run's reports, the standard output
// ("expanding x.xml 215 => 241 lines"). Its pieces are held until the line is whole,
// so that no diagnostic of the pass, whoever writes it, follows its text on one line;
// a line held when the pass fails is written then.

#include <ostream>
#include <sstream>

namespace ZELK {

class ProgressLine
{
public:
   /// Null: quiet (-q), nothing is written.
   explicit ProgressLine(std::ostream *out) : out_(out) {}
   ~ProgressLine()
   {
      if (!ended_)
         end();
   }
   ProgressLine(const ProgressLine &) = delete;
   ProgressLine &operator=(const ProgressLine &) = delete;

   template <typename Piece>
   void add(const Piece &piece)
   {
      text_ << piece;
   }

   /// Writes the line with its newline, and hands it to the system.
   void end()
   {
      ended_ = true;
      if (out_)
         *out_ << text_.str() << '\n' << std::flush;
   }

private:
   std::ostream *out_;
   bool ended_ = false;
   std::ostringstream text_;
};

} // namespace ZELK
