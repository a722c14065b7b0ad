/*
 * Keeps field traits in one array sorted by field number, so that lookups are binary searches and
 * a number occurs once. Insertion allocates the array on first use and enlarges it when full. The
 * flag methods all go through find, and setting or clearing a flag of an absent number does
 * nothing.
 */
#include "engine/field_trait.hpp"

#include <algorithm>

namespace ZELK {

// A position or component index of 0 means there is none, and leaves its flag unset.
FieldTrait::FieldTrait(unsigned field_number_, FieldType field_type_, int position_, bool is_mandatory,
                       bool is_group_field, int component_index_, bool reserved_bit)
   : field_number(static_cast<uint16_t>(field_number_)), field_type(field_type_),
     position(static_cast<int16_t>(position_)), component_index(static_cast<int16_t>(component_index_)), flags(0)
{
   if (is_mandatory)
      set(mandatory);
   if (reserved_bit)
      set(reserved);
   if (position != 0)
      set(has_position);
   if (is_group_field)
      set(is_group);
   if (component_index != 0)
      set(in_component);
}

// The range tests rely on the order of the FieldType enumerators; a type outside all four ranges
// gives an empty string.
std::string &FieldTrait::get_type_string(FieldType ftype, std::string &to)
{
   if (ftype >= ft_int && ftype <= ft_DayOfMonth)
      to = "int";
   else if (ftype >= ft_char && ftype <= ft_Boolean)
      to = "char";
   else if (ftype >= ft_float && ftype <= ft_Percentage)
      to = "double";
   else if (ftype >= ft_string && ftype <= ft_Language)
      to = "char *const";
   else
      to.clear();
   return to;
}

// Spare entries for a set of count: 10 at 25 percent gives 2, and 3 at 25 gives 0, raised to 1.
// For an empty set percent itself is the number of entries.
unsigned FieldTraits::reserve_for(unsigned count, unsigned percent)
{
   if (count == 0)
      return percent;
   return std::max(1u, count * percent / 100);
}

FieldTraits::FieldTraits(const FieldTraits &from)
   : reserve_percent_(from.reserve_percent_), count_(from.count_), capacity_(from.capacity_)
{
   // A source without storage passes on only its capacity; the copy's first insert then allocates.
   if (from.traits_)
   {
      traits_ = new FieldTrait[capacity_];
      std::copy(from.begin(), from.end(), traits_);
   }
}

FieldTraits &FieldTraits::operator=(const FieldTraits &from)
{
   if (this != &from)
   {
      // Copying before the swaps leaves this set as it was if the allocation throws.
      FieldTraits copy(from);
      std::swap(reserve_percent_, copy.reserve_percent_);
      std::swap(count_, copy.count_);
      std::swap(capacity_, copy.capacity_);
      std::swap(traits_, copy.traits_);
   }
   return *this;
}

namespace {
bool by_number(const FieldTrait &a, unsigned field_number) { return a.field_number < field_number; }
} // namespace

bool FieldTraits::insert(const FieldTrait &what)
{
   FieldTrait *where(std::lower_bound(begin(), end(), what.field_number, by_number));
   if (where != end() && where->field_number == what.field_number)
      return false;
   // Kept as an offset because where points into the old array, which growing deletes.
   const auto offset(where - begin());
   if (!traits_ && capacity_ > 0)
      traits_ = new FieldTrait[capacity_];
   else if (!traits_ || static_cast<unsigned>(count_) == capacity_) // without storage, count_ is 0
   {
      // a set made with no reserve at all still grows by one entry
      const unsigned grown(count_ + std::max(1u, reserve_for(count_, reserve_percent_)));
      // Allocated before the old array is released, so a throw here changes nothing.
      FieldTrait *larger(new FieldTrait[grown]);
      std::copy(begin(), end(), larger);
      delete[] traits_;
      traits_ = larger;
      capacity_ = grown;
   }
   where = traits_ + offset;
   // Moves the tail up one entry, last first, so that no entry is overwritten before it is moved.
   std::copy_backward(where, end(), end() + 1);
   *where = what;
   ++count_;
   return true;
}

// The pointer holds only until an insert, which may shift or reallocate the entries.
const FieldTrait *FieldTraits::find(unsigned field_number) const
{
   const FieldTrait *where(std::lower_bound(begin(), end(), field_number, by_number));
   return where != end() && where->field_number == field_number ? where : nullptr;
}

FieldTrait *FieldTraits::find(unsigned field_number)
{
   return const_cast<FieldTrait *>(static_cast<const FieldTraits *>(this)->find(field_number));
}

void FieldTraits::set_flag(unsigned field_number, unsigned bit)
{
   if (FieldTrait *ft = find(field_number))
      ft->set(bit);
}

void FieldTraits::clear_flag(unsigned field_number, unsigned bit)
{
   if (FieldTrait *ft = find(field_number))
      ft->clear(bit);
}

// False both for a clear flag and for an absent number.
bool FieldTraits::has_flag(unsigned field_number, unsigned bit) const
{
   const FieldTrait *ft(find(field_number));
   return ft && ft->has(bit);
}

} // namespace ZELK
