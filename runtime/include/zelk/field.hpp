// Fields, their realms (permitted values) and the field table that generated
// types sources fill. Every table constructor is constexpr, so that the
// generated tables are data the compiler lays out, with no code to run.
#ifndef ZKC_RUNTIME_FIELD_HPP_
#define ZKC_RUNTIME_FIELD_HPP_

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "traits.hpp"
#include "values.hpp"
#include "zktypes.hpp"

namespace ZELK {

/// A field value of any type: its number, and its text both ways.
class BaseField
{
public:
   explicit BaseField(unsigned fnum) : _fnum(fnum) {}
   BaseField(const BaseField &) = default;
   BaseField &operator=(const BaseField &) { return *this; } // the number stays
   virtual ~BaseField() = default;

   /// Appends the value's text.
   virtual void print(std::string &out) const = 0;
   /// The value from a text; false, and the value left alone, when the text holds no value of its type.
   virtual bool read(std::string_view text) = 0;

   const unsigned _fnum;
};

/// A field of number N holding a value of class T: the types that generated
/// code declares for each field (`using Side = Field<char, 54>;`).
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
   void set(const T &value) { _value = value; }

   void print(std::string &out) const override { codec::print_value(out, _value); }
   bool read(std::string_view text) override { return codec::read_value(text, _value); }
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

/// The permitted values of one field: its value array in ascending order (int,
/// char, double or char *const by the field type: integer types, character
/// types, decimal types, texts), a set or the two bounds of a range, and beside
/// it the descriptions, whose real length is kept.
struct RealmBase
{
   enum RealmType
   {
      dt_range,
      dt_set
   };

   template <std::size_t N>
   constexpr RealmBase(const void *dataset, RealmType dtype, FieldTrait::FieldType ftype, std::size_t sz,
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

/// The schema's fields by number, in ascending order.
class FieldTable
{
public:
   struct Entry
   {
      template <typename T, typename R>
      constexpr Entry(Type2Type<T, R>, const char *name, unsigned fnum, const RealmBase *realm = nullptr,
                      const char *comment = nullptr)
         : _name(name), _fnum(fnum), _type_fnum(T::field_number), _realm(realm), _comment(comment),
           _realm_class(realm_value_class<R>())
      {
      }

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

   constexpr FieldTable(const Pair *pairs, std::size_t sz) : _pairs(pairs), _sz(sz) {}

   const Pair *_pairs;
   std::size_t _sz;
};

} // namespace ZELK

#endif
