/*
 * Folds a record's field numbers, then the hashes of its nested groups in ascending number order,
 * into 32 bits; flags and names of fields do not contribute.
 */
#include "model/loaders.hpp"

namespace ZELK {

uint32_t hash_mix(uint32_t h, uint32_t v) { return h ^ (h >> 2) ^ (h << 5) ^ (h << 13) ^ v ^ 0x80001801u; }

uint32_t group_hash(Run &run, const MessageSpec &record)
{
   if (run.settings.noshared)
      return ++run.noshared_hashes;
   uint32_t h(0);
   for (const FieldTrait &trait : record.fields)
      h = hash_mix(h, trait.field_number);
   for (const auto &nested : record.groups)
      h = hash_mix(h, group_hash(run, nested.second));
   return h;
}

} // namespace ZELK
