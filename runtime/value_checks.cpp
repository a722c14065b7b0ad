// The format of each FIX type, and membership of a realm.
//
// Whole numbers: int an optional '-' and digits; Length, NumInGroup and SeqNum
// digits; TagNum digits not beginning with 0; DayOfMonth 1 to 31. Decimals (float,
// Qty, Price, PriceOffset, Amt, Percentage): an optional '-', digits and an
// optional '.', no exponent. char: one character; Boolean: Y or N;
// MultipleCharValue: characters separated by single blanks;
// MultipleStringValue: texts separated by single blanks. MonthYear: YYYYMM,
// YYYYMMDD or YYYYMMwN (week 1 to 5). UTCTimestamp: YYYYMMDD-HH:MM:SS with an
// optional '.' and 1 to 12 digits; UTCTimeOnly: HH:MM:SS with the same;
// UTCDateOnly and LocalMktDate: YYYYMMDD; TZTimeOnly: HH:MM[:SS[.digits]] and
// a zone, Z or +hh, -hh, +hh:mm, -hh:mm; TZTimestamp: YYYYMMDD- and a
// TZTimeOnly. Dates are real days (leap years counted), times have hours 0 to
// 23, minutes 0 to 59 and seconds 0 to 60 (a leap second). The other texts
// (strings, country, currency, exchange, language, tenor, pattern, data) are
// not checked.

#include "value_checks.hpp"

#include "decimal_text.hpp"

#include <zelk/values.hpp>

#include <algorithm>
#include <cstring>

namespace ZELK {
namespace codec {

namespace {

/// Two or four digits at `at` as a number; -1 when they are not digits.
int number_at(std::string_view text, std::size_t at, std::size_t count)
{
   if (at + count > text.size())
      return -1;
   int value = 0;
   for (std::size_t i = at; i < at + count; ++i)
   {
      if (!is_digit(text[i]))
         return -1;
      value = value * 10 + (text[i] - '0');
   }
   return value;
}

int days_in(int year, int month)
{
   static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
   const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
   return month == 2 && leap ? 29 : days[month - 1];
}

/// YYYYMMDD at the start of `text`.
bool date_at(std::string_view text)
{
   const int year = number_at(text, 0, 4), month = number_at(text, 4, 2), day = number_at(text, 6, 2);
   return year >= 0 && month >= 1 && month <= 12 && day >= 1 && day <= days_in(year, month);
}

/// HH:MM, then :SS (optional when `seconds_optional`), then an optional
/// fraction of 1 to 12 digits; `at` ends after what was read.
bool time_at(std::string_view text, std::size_t &at, bool seconds_optional)
{
   const int hour = number_at(text, at, 2), minute = number_at(text, at + 3, 2);
   if (hour < 0 || hour > 23 || text.size() < at + 5 || text[at + 2] != ':' || minute < 0 || minute > 59)
      return false;
   at += 5;
   if (at == text.size() || text[at] != ':')
      return seconds_optional;
   const int second = number_at(text, at + 1, 2);
   if (second < 0 || second > 60)
      return false;
   at += 3;
   if (at < text.size() && text[at] == '.')
   {
      std::size_t end = at + 1;
      while (end < text.size() && is_digit(text[end]))
         ++end;
      if (end == at + 1 || end - at - 1 > 12)
         return false;
      at = end;
   }
   return true;
}

bool utc_time(std::string_view text, std::size_t at) { return time_at(text, at, false) && at == text.size(); }

/// A time with its zone: Z, or + or - with hh or hh:mm.
bool zoned_time(std::string_view text, std::size_t at)
{
   if (!time_at(text, at, true) || at == text.size())
      return false;
   if (text[at] == 'Z')
      return at + 1 == text.size();
   if (text[at] != '+' && text[at] != '-')
      return false;
   const int hours = number_at(text, at + 1, 2);
   if (hours < 0 || hours > 14)
      return false;
   if (at + 3 == text.size())
      return true;
   const int minutes = number_at(text, at + 4, 2);
   return text[at + 3] == ':' && minutes >= 0 && minutes <= 59 && at + 6 == text.size();
}

bool month_year(std::string_view text)
{
   const int year = number_at(text, 0, 4), month = number_at(text, 4, 2);
   if (year < 0 || month < 1 || month > 12)
      return false;
   if (text.size() == 6)
      return true;
   if (text.size() == 8 && text[6] == 'w')
      return text[7] >= '1' && text[7] <= '5';
   return text.size() == 8 && date_at(text);
}

/// Texts separated by single blanks, each of one character when `single`.
bool multiple(std::string_view text, bool single)
{
   std::size_t start = 0;
   for (;;)
   {
      const std::size_t end = std::min(text.find(' ', start), text.size());
      if (end == start || (single && end - start != 1))
         return false;
      if (end == text.size())
         return true;
      start = end + 1;
   }
}

} // namespace

bool well_formed(unsigned ftype, std::string_view text)
{
   switch (ftype)
   {
   case FieldTrait::ft_int:
   {
      const std::size_t sign = text[0] == '-' ? 1 : 0;
      return digit_text(text.substr(sign));
   }
   case FieldTrait::ft_Length:
   case FieldTrait::ft_SeqNum:
   case FieldTrait::ft_NumInGroup: return digit_text(text);
   case FieldTrait::ft_TagNum: return digit_text(text) && text[0] != '0';
   case FieldTrait::ft_DayOfMonth:
   {
      const int day = text.size() <= 2 && digit_text(text) ? number_at(text, 0, text.size()) : -1;
      return day >= 1 && day <= 31;
   }
   case FieldTrait::ft_char: return text.size() == 1;
   case FieldTrait::ft_Boolean: return text == "Y" || text == "N";
   case FieldTrait::ft_float:
   case FieldTrait::ft_Qty:
   case FieldTrait::ft_Price:
   case FieldTrait::ft_PriceOffset:
   case FieldTrait::ft_Amt:
   case FieldTrait::ft_Percentage: return decimal_text(text);
   case FieldTrait::ft_MultipleCharValue: return multiple(text, true);
   case FieldTrait::ft_MultipleStringValue: return multiple(text, false);
   case FieldTrait::ft_MonthYear: return month_year(text);
   case FieldTrait::ft_UTCTimestamp: return text.size() > 9 && date_at(text) && text[8] == '-' && utc_time(text, 9);
   case FieldTrait::ft_UTCTimeOnly: return utc_time(text, 0);
   case FieldTrait::ft_UTCDateOnly:
   case FieldTrait::ft_LocalMktDate: return text.size() == 8 && date_at(text);
   case FieldTrait::ft_TZTimeOnly: return zoned_time(text, 0);
   case FieldTrait::ft_TZTimestamp: return text.size() > 9 && date_at(text) && text[8] == '-' && zoned_time(text, 9);
   default: return true;
   }
}

const char *type_name(unsigned ftype)
{
   static const char *const names[] = {"untyped",
                                       "int",
                                       "Length",
                                       "TagNum",
                                       "SeqNum",
                                       "NumInGroup",
                                       "DayOfMonth",
                                       "char",
                                       "Boolean",
                                       "float",
                                       "Qty",
                                       "Price",
                                       "PriceOffset",
                                       "Amt",
                                       "Percentage",
                                       "String",
                                       "MultipleCharValue",
                                       "MultipleStringValue",
                                       "Country",
                                       "Currency",
                                       "Exchange",
                                       "MonthYear",
                                       "UTCTimestamp",
                                       "UTCTimeOnly",
                                       "UTCDateOnly",
                                       "LocalMktDate",
                                       "TZTimeOnly",
                                       "TZTimestamp",
                                       "data",
                                       "XMLData",
                                       "Pattern",
                                       "Tenor",
                                       "Reserved100Plus",
                                       "Reserved1000Plus",
                                       "Reserved4000Plus",
                                       "Language"};
   return ftype < sizeof names / sizeof names[0] ? names[ftype] : "value";
}

namespace {

/// A text as a value of the realm's array: the realm's values are sorted
/// ascending, integers and decimals as numbers, characters as signed bytes,
/// texts by their bytes.
struct Probe
{
   enum Kind
   {
      integer,
      character,
      floating,
      text
   } kind;
   bool readable;
   int whole = 0;
   signed char one = 0;
   double number = 0;
   std::string_view chars;

   Probe(const RealmBase &realm, std::string_view value) : chars(value)
   {
      const unsigned type = realm._ftype;
      if (type >= FieldTrait::ft_int && type <= FieldTrait::ft_DayOfMonth)
         kind = integer, readable = read_value(value, whole);
      else if (type == FieldTrait::ft_char || type == FieldTrait::ft_Boolean)
         kind = character, readable = value.size() == 1, one = static_cast<signed char>(readable ? value[0] : 0);
      else if (type >= FieldTrait::ft_float && type <= FieldTrait::ft_Percentage)
         kind = floating, readable = read_value(value, number);
      else
         kind = text, readable = true;
   }

   /// The realm's value at `i` against this one: below 0, 0 or above 0.
   int compare(const RealmBase &realm, std::size_t i) const
   {
      switch (kind)
      {
      case integer:
      {
         const int at = static_cast<const int *>(realm._dataset)[i];
         return at < whole ? -1 : at > whole ? 1 : 0;
      }
      case character:
      {
         const signed char at = static_cast<signed char>(static_cast<const char *>(realm._dataset)[i]);
         return at < one ? -1 : at > one ? 1 : 0;
      }
      case floating:
      {
         const double at = static_cast<const double *>(realm._dataset)[i];
         return at < number ? -1 : at > number ? 1 : 0;
      }
      case text: break;
      }
      const char *at = static_cast<const char *const *>(realm._dataset)[i];
      return std::string_view(at ? at : "").compare(chars);
   }
};

bool one_permitted(const RealmBase &realm, std::string_view text)
{
   if (realm._sz == 0 || !realm._dataset)
      return true;
   const Probe probe(realm, text);
   if (!probe.readable)
      return false;
   if (realm._dtype == RealmBase::dt_range)
      return probe.compare(realm, 0) <= 0 && probe.compare(realm, realm._sz - 1) >= 0;
   std::size_t low = 0, high = realm._sz;
   while (low < high)
   {
      const std::size_t middle = low + (high - low) / 2;
      const int order = probe.compare(realm, middle);
      if (order == 0)
         return true;
      if (order < 0)
         low = middle + 1;
      else
         high = middle;
   }
   return false;
}

} // namespace

bool permitted(const RealmBase &realm, unsigned ftype, std::string_view text)
{
   if (ftype != FieldTrait::ft_MultipleCharValue && ftype != FieldTrait::ft_MultipleStringValue)
      return one_permitted(realm, text);
   std::size_t start = 0;
   for (;;)
   {
      const std::size_t end = std::min(text.find(' ', start), text.size());
      if (!one_permitted(realm, text.substr(start, end - start)))
         return false;
      if (end >= text.size())
         return true;
      start = end + 1;
   }
}

} // namespace codec
} // namespace ZELK
