#pragma once
// The first pass's progress line on the standard output ("expanding x.xml 215 => 241
// lines"). Its pieces are held until the line is whole, so that no diagnostic of the
// pass, whoever writes it, follows its text on one line; a line held when the pass
// fails is written then. Quiet (-q), it writes nothing.

#include <iostream>
#include <sstream>

namespace ZELK {

class ProgressLine
{
public:
   explicit ProgressLine(bool quiet) : quiet_(quiet) {}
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
      if (!quiet_)
         std::cout << text_.str() << '\n' << std::flush;
   }

private:
   bool quiet_;
   bool ended_ = false;
   std::ostringstream text_;
};

} // namespace ZELK
