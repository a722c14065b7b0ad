/*
 * Searching stores only offsets and lengths, so sub_match and erase need the text that was
 * searched, and erasing shifts whatever lies behind.
 */
#include "driver/reg_exp.hpp"

#include <Poco/RegularExpression.h>

namespace ZELK {

std::string RegMatch::sub_match(const std::string &subject, unsigned n) const
{
   // An offset equal to the size yields an empty string; beyond it substr would throw.
   if (n >= spans_.size() || spans_[n].offset == std::string::npos || spans_[n].offset > subject.size())
      return std::string();
   return subject.substr(spans_[n].offset, spans_[n].length);
}

void RegMatch::erase(std::string &subject, unsigned n) const
{
   if (n < spans_.size() && spans_[n].offset != std::string::npos && spans_[n].offset <= subject.size())
      subject.erase(spans_[n].offset, spans_[n].length);
}

RegExp::RegExp(const std::string &pattern) : re_(new Poco::RegularExpression(pattern)) {}

// Defined here because unique_ptr needs the complete type to delete it.
RegExp::~RegExp() = default;

bool RegExp::search(const std::string &subject, RegMatch &match) const
{
   Poco::RegularExpression::MatchVec found;
   match.spans_.clear();
   if (re_->match(subject, 0, found) == 0)
      return false;
   for (const auto &m : found)
      match.spans_.push_back({m.offset, m.length});
   return !match.spans_.empty();
}

} // namespace ZELK
