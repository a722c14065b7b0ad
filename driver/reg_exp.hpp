#pragma once
// A compiled regular expression and the record of one match, over the
// regular expressions of the Foundation library.

#include <memory>
#include <string>
#include <vector>

namespace Poco {
class RegularExpression;
}

namespace ZELK {

/// The sub-matches of one search: 0 is the whole match.
class RegMatch
{
public:
   struct Span
   {
      std::string::size_type offset, length;
   };

   unsigned size() const { return static_cast<unsigned>(spans_.size()); }
   /// The text of sub-match n in subject; empty when it did not take part.
   std::string sub_match(const std::string &subject, unsigned n) const;
   /// Erases sub-match n from subject.
   void erase(std::string &subject, unsigned n) const;

private:
   friend class RegExp;
   std::vector<Span> spans_;
};

class RegExp
{
public:
   /// Compiles with default options; a bad pattern throws the library's exception.
   explicit RegExp(const std::string &pattern);
   ~RegExp();
   RegExp(const RegExp &) = delete;
   RegExp &operator=(const RegExp &) = delete;

   /// Searches subject from its beginning; true, with the sub-matches, on a match.
   bool search(const std::string &subject, RegMatch &match) const;

private:
   std::unique_ptr<Poco::RegularExpression> re_;
};

} // namespace ZELK
