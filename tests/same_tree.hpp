/*
 * Compares two trees pair by pair and hands back the first difference as a gtest assertion result,
 * so a test can wrap the call in EXPECT_TRUE. The totals of the two roots are compared first, then
 * a stack of element pairs is walked depth first, without recursion. Children are paired by index
 * only after their parents proved alike in child count, so the order of the checks in the loop
 * matters.
 */
#pragma once
// Two element trees alike in everything the passes can observe: tags, attributes
// and their order, lines, positions, depths, document order, error count and line
// total. Used to hold the tree the first pass builds to the one read back from its file.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/xml_element.hpp"

namespace zkctest {

inline std::string where(const ZELK::XmlElement &el)
{
   std::ostringstream os;
   os << '<' << el.GetTagName() << "> at line " << el.GetLineNumber();
   return os.str();
}

inline ::testing::AssertionResult same_tree(const ZELK::XmlElement &built, const ZELK::XmlElement &read)
{
   if (built.GetErrorCount() != read.GetErrorCount() || built.GetLineTotal() != read.GetLineTotal())
      return ::testing::AssertionFailure()
             << "error count " << built.GetErrorCount() << " against " << read.GetErrorCount() << ", line total "
             << built.GetLineTotal() << " against " << read.GetLineTotal();
   std::vector<std::pair<const ZELK::XmlElement *, const ZELK::XmlElement *>> pending{{&built, &read}};
   // The two trees have different ordinals, so they are not compared with each other; each side
   // must only rise along its own walk.
   int last_built = 0, last_read = 0; // ordinals in document order
   std::size_t count = 0;
   while (!pending.empty())
   {
      const auto [a, b] = pending.back();
      pending.pop_back();
      ++count;
      // Parents are different objects in the two trees, so only having one or not is compared.
      if (a->GetTagName() != b->GetTagName() || a->GetLineNumber() != b->GetLineNumber() ||
          a->GetPositionNumber() != b->GetPositionNumber() || a->GetDepth() != b->GetDepth() ||
          a->GetChildCount() != b->GetChildCount() || (a->GetParent() == nullptr) != (b->GetParent() == nullptr))
         return ::testing::AssertionFailure()
                << "built " << where(*a) << " (position " << a->GetPositionNumber() << ", depth " << a->GetDepth()
                << ", " << a->GetChildCount() << " children) against read " << where(*b) << " (position "
                << b->GetPositionNumber() << ", depth " << b->GetDepth() << ", " << b->GetChildCount() << " children)";
      // The containers are compared whole, so the same attributes in another order count as a
      // difference.
      if (*a->GetAttributes() != *b->GetAttributes())
      {
         std::ostringstream os;
         for (const auto *el : {a, b})
         {
            os << (el == a ? "\n built:" : "\n read: ");
            for (const auto &[name, value] : *el->GetAttributes())
               os << ' ' << name << "='" << value << '\'';
         }
         return ::testing::AssertionFailure() << "attributes of " << where(*b) << os.str();
      }
      if (a->GetOrdinal() <= last_built || b->GetOrdinal() <= last_read)
         return ::testing::AssertionFailure() << where(*b) << " out of document order";
      last_built = a->GetOrdinal();
      last_read = b->GetOrdinal();
      const auto &ca = *a->GetChildElements();
      const auto &cb = *b->GetChildElements();
      // Pushed last to first, so the first child is popped next and the walk runs in document
      // order, which the ordinal check above relies on.
      for (std::size_t i = ca.size(); i-- > 0;)
         pending.emplace_back(ca[i], cb[i]);
   }
   return ::testing::AssertionSuccess() << count << " elements alike";
}

} // namespace zkctest
