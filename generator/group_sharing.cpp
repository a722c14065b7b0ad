/*
 * Makes field positions dense within each record, ranks the definitions of each group, and finds a
 * definition by group and hash. The rank that number_variants stores is the one
 * find_shared_definition returns, so a definition added or removed afterwards leaves stored ranks
 * out of date.
 */
#include <algorithm>
#include <iterator>
#include <vector>

#include "generator/generator.hpp"

namespace ZELK {

namespace {

/// Positions 1, 2, 3 ... in the order of the current positions; equal positions
/// keep their order in the field list (ascending field number).
void renumber_record(MessageSpec &record)
{
   // Sorting pointers leaves the record's own field order untouched while positions are rewritten
   // in place.
   std::vector<FieldTrait *> by_position;
   by_position.reserve(record.fields.count());
   for (FieldTrait &trait : record.fields)
      by_position.push_back(&trait);
   // Positions 5, 2, 5 in field order become 2, 1, 3.
   std::stable_sort(by_position.begin(), by_position.end(),
                    [](const FieldTrait *a, const FieldTrait *b) { return a->position < b->position; });
   int16_t next(0);
   for (FieldTrait *trait : by_position)
      trait->position = ++next;
}

/// Every record below the given groups, to any depth (the groups themselves included).
void renumber_nested(GroupsByNumber &groups)
{
   for (auto &entry : groups)
   {
      renumber_record(entry.second);
      renumber_nested(entry.second.groups);
   }
}

} // namespace

void renumber_positions(MessagesByType &messages, SharedGroups &shared)
{
   for (auto &entry : messages)
      renumber_record(entry.second);
   for (auto &by_hash : shared)
      for (auto &definition : by_hash.second)
         renumber_nested(definition.second.groups);
}

void number_variants(SharedGroups &shared)
{
   for (auto &by_hash : shared)
   {
      // Restarts for each group; counting from 1 keeps 0 free to mean "not numbered yet".
      uint32_t variant(0);
      for (auto &definition : by_hash.second)
         definition.second.variant = ++variant;
   }
}

SharedDefinition find_shared_definition(const SharedGroups &shared, unsigned group, uint32_t hash)
{
   SharedDefinition result;
   const auto by_hash(shared.find(group));
   if (by_hash == shared.end())
      return result;
   const auto found(by_hash->second.find(hash));
   if (found == by_hash->second.end())
      return result;
   // Points into the caller's map, so it must not outlive that entry.
   result.definition = &found->second;
   // Without a stored rank, the place in the map gives the same number: the third entry has
   // distance 2, hence variant 3.
   result.variant = found->second.variant != 0
                       ? found->second.variant
                       : static_cast<unsigned>(std::distance(by_hash->second.begin(), found)) + 1;
   return result;
}

} // namespace ZELK
