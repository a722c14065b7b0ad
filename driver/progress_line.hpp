#pragma once
// The first pass's progress line on the standard output ("expanding x.xml 215 => 241
// lines"). Its pieces are written as the pass reaches them; with full paths (-L) the
// line is held until it is whole, so that no diagnostic of the pass follows its text
// on one line, and a line held when the pass fails is written then.

#include <iostream>
#include <sstream>

namespace ZELK {

class ProgressLine
{
public:
   explicit ProgressLine(bool held) : held_(held) {}
   ~ProgressLine()
   {
      if (held_ && !ended_)
         end();
   }
   ProgressLine(const ProgressLine &) = delete;
   ProgressLine &operator=(const ProgressLine &) = delete;

   template <typename Piece>
   void add(const Piece &piece)
   {
      if (held_)
         text_ << piece;
      else
         std::cout << piece << std::flush;
   }

   /// Whether its text stands on the standard output without its newline, so that a
   /// message must start a line of its own.
   bool open() const { return !held_ && !ended_; }

   /// Ends the line with a newline, and hands it to the system.
   void end()
   {
      if (held_)
         std::cout << text_.str();
      std::cout << '\n' << std::flush;
      ended_ = true;
   }

private:
   bool held_;
   bool ended_ = false;
   std::ostringstream text_;
};

} // namespace ZELK
