#pragma once
// Field traits: the per-field metadata of a message or repeating group, and the
// sorted set of them that a message record holds.

#include <cstdint>
#include <string>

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

   /// Flag bit numbers; the flag set is written as one number in generated code.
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

   FieldTrait() : field_number(0), field_type(ft_untyped), position(0), component_index(0), flags(0) {}
   FieldTrait(unsigned field_number, FieldType field_type, int position, bool is_mandatory, bool is_group_field,
              int component_index, bool reserved_bit);

   /// The C++ type of the realm values of a field type, or an empty text when
   /// the type has none: "int" for 1-6, "char" for 7-8, "double" for 9-14,
   /// "char *const" for 15-35.
   static std::string &get_type_string(FieldType ftype, std::string &to);

   bool has(unsigned bit) const { return (flags & (1u << bit)) != 0; }
   void set(unsigned bit) { flags = static_cast<uint16_t>(flags | (1u << bit)); }
   void clear(unsigned bit) { flags = static_cast<uint16_t>(flags & ~(1u << bit)); }

   uint16_t field_number;
   FieldType field_type;
   int16_t position;
   int16_t component_index;
   uint16_t flags;
};

/// A set of traits kept as one contiguous array sorted by field number.
class FieldTraits
{
public:
   explicit FieldTraits(unsigned reserve_percent = 30)
      : reserve_percent_(reserve_percent), capacity_(reserve_for(0, reserve_percent))
   {
   }
   FieldTraits(const FieldTraits &from);
   FieldTraits &operator=(const FieldTraits &from);
   ~FieldTraits() { delete[] traits_; }

   /// False, and no change, when a trait of the same field number is present.
   bool insert(const FieldTrait &what);
   const FieldTrait *find(unsigned field_number) const;
   FieldTrait *find(unsigned field_number);
   void set_flag(unsigned field_number, unsigned bit);
   void clear_flag(unsigned field_number, unsigned bit);
   bool has_flag(unsigned field_number, unsigned bit) const;

   int count() const { return count_; }
   unsigned capacity() const { return capacity_; }
   unsigned reserve_percent() const { return reserve_percent_; }

   const FieldTrait *begin() const { return traits_; }
   const FieldTrait *end() const { return traits_ + count_; }
   FieldTrait *begin() { return traits_; }
   FieldTrait *end() { return traits_ + count_; }

   /// Growth reserve for count entries at the given percentage: the percentage
   /// itself for 0 entries, else count * percent / 100, at least 1.
   static unsigned reserve_for(unsigned count, unsigned percent);

private:
   unsigned reserve_percent_;
   int32_t count_ = 0;
   unsigned capacity_;
   FieldTrait *traits_ = nullptr;
};

} // namespace ZELK
