// The layout of a traits table: made once, when the generated code defines the
// table's FieldTrait_Hash_Array.

#include <zelk/traits.hpp>

#include <algorithm>
#include <charconv>

namespace ZELK {

namespace {

/// The bucket count: a power of two at least twice the fields (at least 8), so
/// that a lookup probes one or two buckets.
unsigned bucket_bits(unsigned count)
{
   unsigned bits = 3;
   while ((1u << bits) < 2 * count)
      ++bits;
   return bits;
}

/// Whether a validation looks at the field: a required field, or a group count
/// (whose entries it looks into). The framing fields are checked by decoding.
bool looked_at(const FieldTrait &trait)
{
   return !trait.has(FieldTrait::preamble) && (trait.has(FieldTrait::mandatory) || trait.has(FieldTrait::is_group));
}

} // namespace

FieldTrait_Hash_Array::FieldTrait_Hash_Array(const FieldTrait *traits, unsigned fieldcnt, std::size_t length)
   : _traits(traits), _fieldcnt(fieldcnt), _length(length)
{
   // the table may be shorter than the count says; a field number beyond 16
   // bits or given twice is not looked up (zkc writes neither)
   _count = traits ? static_cast<unsigned>(std::min<std::size_t>({fieldcnt, length, 0xFFFF})) : 0;
   const unsigned bits = bucket_bits(_count);
   _shift = 32 - bits;
   _mask = (1u << bits) - 1;
   _buckets.reset(new Bucket[std::size_t(1) << bits]());
   _fields.reset(new Entry[_count ? _count : 1]());
   _by_rank.reset(new std::uint16_t[_count ? _count : 1]());
   _checked.reset(new std::uint16_t[_count ? _count : 1]());

   for (unsigned i = 0; i < _count; ++i)
   {
      const unsigned fnum = traits[i]._fnum;
      Entry &entry = _fields[i];
      entry.group = 0xFFFF;
      const auto printed = std::to_chars(entry.tag, entry.tag + 5, fnum);
      if (printed.ec == std::errc() && fnum != 0 && fnum <= 0xFFFF)
      {
         *printed.ptr = '=';
         entry.tag_length = static_cast<unsigned char>(printed.ptr + 1 - entry.tag);
         unsigned at = (fnum * 2654435761u) >> _shift;
         while (_buckets[at].fnum != 0 && _buckets[at].fnum != fnum)
            at = (at + 1) & _mask;
         if (_buckets[at].fnum == 0)
            _buckets[at] = {static_cast<std::uint16_t>(fnum), static_cast<std::uint16_t>(i)};
      }
   }

   // the order fields are written in: by position, a field without one last, then by number
   for (unsigned i = 0; i < _count; ++i)
      _by_rank[i] = static_cast<std::uint16_t>(i);
   std::stable_sort(_by_rank.get(), _by_rank.get() + _count, [traits](std::uint16_t a, std::uint16_t b) {
      const unsigned pa = traits[a]._pos > 0 ? unsigned(traits[a]._pos) : ~0u;
      const unsigned pb = traits[b]._pos > 0 ? unsigned(traits[b]._pos) : ~0u;
      return pa != pb ? pa < pb : traits[a]._fnum < traits[b]._fnum;
   });
   for (unsigned rank = 0; rank < _count; ++rank)
   {
      const unsigned i = _by_rank[rank];
      _fields[i].rank = static_cast<std::uint16_t>(rank);
      if (traits[i].has(FieldTrait::is_group))
         _fields[i].group = static_cast<std::uint16_t>(_group_count++);
      if (looked_at(traits[i]))
         _checked[_checked_count++] = static_cast<std::uint16_t>(i);
   }
}

FieldTrait_Hash_Array::~FieldTrait_Hash_Array() = default;

} // namespace ZELK
