// Field traits: what a message or repeating group knows of each of its fields,
// as generated traits tables initialise them.
#ifndef ZK_TEST_ENGINE_TRAITS_HPP_
#define ZK_TEST_ENGINE_TRAITS_HPP_

#include <cstddef>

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
   FieldTrait(unsigned fnum, unsigned ftype, int pos, int component, unsigned flags)
      : _fnum(fnum), _ftype(ftype), _pos(pos), _component(component), _flags(flags)
   {
   }

   /// The same for a group count field, with its group's traits (no group sharing).
   FieldTrait(unsigned fnum, unsigned ftype, int pos, int component, unsigned flags, const FieldTrait *group_traits,
              unsigned group_fieldcnt)
      : _fnum(fnum), _ftype(ftype), _pos(pos), _component(component), _flags(flags), _group_traits(group_traits),
        _group_fieldcnt(group_fieldcnt)
   {
   }

   bool has(TraitTypes bit) const { return (_flags & (1u << bit)) != 0; }

   unsigned _fnum;
   unsigned _ftype;
   int _pos;
   int _component;
   unsigned _flags;
   const FieldTrait *_group_traits = nullptr;
   unsigned _group_fieldcnt = 0;
};

/// Lookup of a traits table; it keeps the table, the count it was given and
/// the table's real length, so a mismatch can be seen.
class FieldTrait_Hash_Array
{
public:
   template <std::size_t N>
   FieldTrait_Hash_Array(const FieldTrait (&traits)[N], unsigned fieldcnt)
      : _traits(traits), _fieldcnt(fieldcnt), _length(N)
   {
   }

   const FieldTrait *_traits;
   unsigned _fieldcnt;
   std::size_t _length;
};

} // namespace ZELK

#endif
