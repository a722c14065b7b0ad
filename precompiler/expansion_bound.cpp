/*
 * Sets how large the expanded text may grow and stops the expansion once it is larger, with one
 * error. An Expansion holds the bound by reference, so the exceeded flag also stops a later one
 * that shares it.
 */
#include <algorithm>
#include <limits>

#include "common/diagnostics.hpp"
#include "precompiler/expansion.hpp"

namespace ZELK {

// Dividing first keeps the product from wrapping. An input of 1,000,000 bytes gives 100,000,000;
// one of 500,000 gives the activation size, 67,108,864.
ExpansionBound::ExpansionBound(std::uint64_t input_size)
   : limit(input_size > std::numeric_limits<std::uint64_t>::max() / input_multiple
              ? std::numeric_limits<std::uint64_t>::max()
              : std::max(activation_size, input_multiple * input_size))
{
}

namespace {

/// The component whose contents are being written: the innermost one open, or else
/// the one expanded last (its contents were the last text written).
void report_exceeded(Expansion &x)
{
   const XmlElement *reference(x.bound.last_reference);
   const std::string *name(x.bound.last_name);
   // The last entry pushed is the innermost; entries without a reference were not opened by a
   // component and are passed over.
   for (auto entry = x.pending.rbegin(); entry != x.pending.rend(); ++entry)
      if (entry->reference)
      {
         reference = entry->reference;
         name = entry->origin;
         break;
      }
   const std::string text("Flattened schema exceeds " + std::to_string(ExpansionBound::input_multiple) +
                          " times the size of the input while expanding component '" + (name ? *name : "") + "'");
   if (reference)
      error_at(x.diagnostics, place_of_input(x, *reference), text);
   else
      error_in_schema(x.diagnostics, text);
}

} // namespace

bool stop_at_bound(Expansion &x)
{
   if (!x.bound.exceeded && x.bound.written <= x.bound.limit)
      return false;
   // The report reads x.pending, so it must come before the clear.
   if (!x.bound.exceeded)
      report_exceeded(x);
   x.bound.exceeded = true;
   x.pending.clear();
   x.open.clear();
   return true;
}

} // namespace ZELK
