// Fields, their realms (permitted values) and the field table that generated
// types sources fill.
#ifndef ZK_TEST_ENGINE_FIELD_HPP_
#define ZK_TEST_ENGINE_FIELD_HPP_

#include <cstddef>
#include <type_traits>

#include "traits.hpp"
#include "zktypes.hpp"

namespace ZELK {

class BaseField
{
public:
   explicit BaseField(unsigned fnum) : _fnum(fnum) {}
   virtual ~BaseField() = default;
   const unsigned _fnum;
};

/// A field of number N holding a value of class T.
template <typename T, unsigned N>
class Field : public BaseField
{
   T _value;

public:
   using value_type = T;
   static constexpr unsigned field_number = N;

   Field() : BaseField(N), _value() {}
   Field(const T &from) : BaseField(N), _value(from) {}

   const T &operator()() const { return _value; }
};

const unsigned short Common_BeginString(8), Common_BodyLength(9), Common_CheckSum(10), Common_MsgType(35);

using begin_string = Field<zkString, Common_BeginString>;
using body_length = Field<Length, Common_BodyLength>;
using check_sum = Field<zkString, Common_CheckSum>;
using msg_type = Field<zkString, Common_MsgType>;
/// The message type: the same type as a schema's field 35 declared as a string.
using MsgType = msg_type;

/// Names a type T (and R, the type of its realm values, when there is one) for a table entry.
template <typename T, typename R = void>
struct Type2Type
{
   using type = T;
   using realm_type = R;
};

/// Which C++ type a table entry's realm values have, as a number.
enum class RealmValueClass
{
   none,
   integer,
   character,
   floating,
   string,
   other
};
template <typename R>
constexpr RealmValueClass realm_value_class()
{
   if (std::is_void<R>::value)
      return RealmValueClass::none;
   if (std::is_same<R, int>::value)
      return RealmValueClass::integer;
   if (std::is_same<R, char>::value)
      return RealmValueClass::character;
   if (std::is_same<R, double>::value)
      return RealmValueClass::floating;
   if (std::is_same<R, char *const>::value)
      return RealmValueClass::string;
   return RealmValueClass::other;
}

/// The permitted values of one field: its value array, and beside it the
/// descriptions, whose real length is kept.
struct RealmBase
{
   enum RealmType
   {
      dt_range,
      dt_set
   };

   template <std::size_t N>
   RealmBase(const void *dataset, RealmType dtype, FieldTrait::FieldType ftype, std::size_t sz,
             const char *(&descriptions)[N])
      : _dataset(dataset), _dtype(dtype), _ftype(ftype), _sz(sz), _descriptions(descriptions), _descriptions_length(N)
   {
   }

   const void *_dataset;
   RealmType _dtype;
   FieldTrait::FieldType _ftype;
   std::size_t _sz;
   const char *const *_descriptions;
   std::size_t _descriptions_length;
};

/// The schema's fields by number.
class FieldTable
{
public:
   struct Entry
   {
      template <typename T, typename R>
      Entry(Type2Type<T, R>, const char *name, unsigned fnum, const RealmBase *realm = nullptr,
            const char *comment = nullptr)
         : _name(name), _fnum(fnum), _type_fnum(T::field_number), _realm(realm), _comment(comment),
           _realm_class(realm_value_class<R>())
      {
         ++_entries_made;
      }

      /// Entries made so far: before main, the length of the one field table.
      inline static std::size_t _entries_made = 0;

      const char *_name;
      unsigned _fnum;
      unsigned _type_fnum; // the number of the field type it names
      const RealmBase *_realm;
      const char *_comment;
      RealmValueClass _realm_class;
   };

   struct Pair
   {
      unsigned first;
      Entry second;
   };

   FieldTable(const Pair *pairs, std::size_t sz) : _pairs(pairs), _sz(sz) {}

   const Pair *_pairs;
   std::size_t _sz;
};

} // namespace ZELK

#endif
