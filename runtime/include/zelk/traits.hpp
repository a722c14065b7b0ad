// Field traits: what a message or repeating group knows of each of its fields,
// as the generated traits tables give them, and the layout the runtime makes of
// one such table (lookup by tag, the order of the fields, the ones to check).
#ifndef ZKC_RUNTIME_TRAITS_HPP_
#define ZKC_RUNTIME_TRAITS_HPP_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "zktypes.hpp"

namespace ZELK {

class FieldTrait
{
public:
   enum FieldType
   {
      ft_untyped,
      ft_int,
      ft_Length,
      ft_TagNum,
      ft_SeqNum,
      ft_NumInGroup,
      ft_DayOfMonth,
      ft_char,
      ft_Boolean,
      ft_float,
      ft_Qty,
      ft_Price,
      ft_PriceOffset,
      ft_Amt,
      ft_Percentage,
      ft_string,
      ft_MultipleCharValue,
      ft_MultipleStringValue,
      ft_Country,
      ft_Currency,
      ft_Exchange,
      ft_MonthYear,
      ft_UTCTimestamp,
      ft_UTCTimeOnly,
      ft_UTCDateOnly,
      ft_LocalMktDate,
      ft_TZTimeOnly,
      ft_TZTimestamp,
      ft_data,
      ft_XMLData,
      ft_pattern,
      ft_Tenor,
      ft_Reserved100Plus,
      ft_Reserved1000Plus,
      ft_Reserved4000Plus,
      ft_Language,
      ft_end
   };

   /// Bit numbers of the flag set.
   enum TraitTypes
   {
      mandatory,
      reserved,
      has_position,
      is_group,
      in_component,
      framing,
      preamble
   };

   /// { number, type, position, component, flags }
   constexpr FieldTrait(unsigned fnum, unsigned ftype, int pos, int component, unsigned flags)
      : _fnum(fnum), _ftype(ftype), _pos(pos), _component(component), _flags(flags)
   {
   }

   /// The same for a group count field, with its group's traits (no group sharing).
   constexpr FieldTrait(unsigned fnum, unsigned ftype, int pos, int component, unsigned flags,
                        const FieldTrait *group_traits, unsigned group_fieldcnt)
      : _fnum(fnum), _ftype(ftype), _pos(pos), _component(component), _flags(flags), _group_traits(group_traits),
        _group_fieldcnt(group_fieldcnt)
   {
   }

   constexpr bool has(TraitTypes bit) const { return (_flags & (1u << bit)) != 0; }

   unsigned _fnum;
   unsigned _ftype;
   int _pos;
   int _component;
   unsigned _flags;
   const FieldTrait *_group_traits = nullptr;
   unsigned _group_fieldcnt = 0;
};

/// The layout of one traits table, made once when the generated code defines
/// it: a field's index by its tag (an open-addressed table, one or two probes),
/// the fields in the order they are written (position, then number), the
/// fields a validation looks at (required ones and group counts) in that
/// order, and each field's "tag=" text. It keeps the table, the count it was
/// given and the table's real length; it reads no more than the smaller.
class FieldTrait_Hash_Array
{
public:
   static constexpr unsigned npos = ~0u;

   template <std::size_t N>
   FieldTrait_Hash_Array(const FieldTrait (&traits)[N], unsigned fieldcnt) : FieldTrait_Hash_Array(traits, fieldcnt, N)
   {
   }
   FieldTrait_Hash_Array(const FieldTrait *traits, unsigned fieldcnt, std::size_t length);
   FieldTrait_Hash_Array(const FieldTrait_Hash_Array &) = delete;
   FieldTrait_Hash_Array &operator=(const FieldTrait_Hash_Array &) = delete;
   ~FieldTrait_Hash_Array();

   /// The index of field `fnum` in the traits, or npos.
   unsigned find(unsigned fnum) const
   {
      if (fnum == 0 || fnum > 0xFFFF)
         return npos;
      for (unsigned at = (fnum * 2654435761u) >> _shift;; at = (at + 1) & _mask)
      {
         const Bucket bucket = _buckets[at];
         if (bucket.fnum == fnum)
            return bucket.index;
         if (bucket.fnum == 0)
            return npos;
      }
   }

   unsigned count() const { return _count; }
   const FieldTrait &trait(unsigned index) const { return _traits[index]; }
   /// The place of the field in the order the fields are written.
   unsigned rank(unsigned index) const { return _fields[index].rank; }
   /// The index of the field written at `rank`.
   unsigned at_rank(unsigned rank) const { return _by_rank[rank]; }
   /// The field written first: in a repeating group, the one that begins each entry.
   unsigned delimiter() const { return _count ? _by_rank[0] : npos; }
   /// "tag=" of the field.
   std::string_view tag_text(unsigned index) const { return {_fields[index].tag, _fields[index].tag_length}; }
   /// Among the groups of the table, the number of the group counted by the field; npos for another field.
   unsigned group_ordinal(unsigned index) const { return _fields[index].group == 0xFFFF ? npos : _fields[index].group; }
   unsigned group_count() const { return _group_count; }
   /// The required fields and group counts, in the order they are written.
   const std::uint16_t *checked() const { return _checked.get(); }
   unsigned checked_count() const { return _checked_count; }

   const FieldTrait *const _traits;
   const unsigned _fieldcnt;
   const std::size_t _length;

private:
   struct Bucket
   {
      std::uint16_t fnum;
      std::uint16_t index;
   };
   struct Entry
   {
      std::uint16_t rank;
      std::uint16_t group;
      char tag[6];
      unsigned char tag_length;
   };

   unsigned _count = 0, _shift = 0, _mask = 0, _group_count = 0, _checked_count = 0;
   std::unique_ptr<Bucket[]> _buckets;
   std::unique_ptr<Entry[]> _fields;
   std::unique_ptr<std::uint16_t[]> _by_rank, _checked;
};

} // namespace ZELK

#endif
