#include "common/settings.hpp"
#include "model/loaders.hpp"

namespace ZELK {

namespace {
// With noshared every group occurrence takes the next value of this run-wide
// counter as its hash, so no two definitions ever share.
uint32_t noshared_counter = 0;
} // namespace

void reset_group_hash_counter() { noshared_counter = 0; }

uint32_t hash_mix(uint32_t h, uint32_t v) { return h ^ (h >> 2) ^ (h << 5) ^ (h << 13) ^ v ^ 0x80001801u; }

uint32_t group_hash(const MessageSpec &record)
{
   if (settings.noshared)
      return ++noshared_counter;
   uint32_t h(0);
   for (const FieldTrait &trait : record.fields)
      h = hash_mix(h, trait.field_number);
   for (const auto &nested : record.groups)
      h = hash_mix(h, group_hash(nested.second));
   return h;
}

} // namespace ZELK
