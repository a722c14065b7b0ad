/*
 * Normalises a written type name and looks it up in two fixed tables, one of names accepted as
 * they are and one of names that have a replacement. Both lookups compare exactly, so the text has
 * to pass through type_key first: " Date " becomes DATE, which the first table lacks and the
 * second maps to LOCALMKTDATE.
 */
#include "import/type_names.hpp"

#include <cstring>

#include "common/attributes.hpp"
#include "engine/utilities.hpp"

namespace ZELK {

// The null at the end stops the loop in is_zkc_type, so it must stay last.
const char *const zkc_type_names[] = {
   "INT",          "LENGTH",         "TAGNUM",           "SEQNUM",           "NUMINGROUP",
   "DAYOFMONTH",   "CHAR",           "BOOLEAN",          "FLOAT",            "QTY",
   "QUANTITY",     "PRICE",          "PRICEOFFSET",      "AMT",              "PERCENTAGE",
   "STRING",       "MULTIPLEVALUECHAR", "MULTIPLECHARVALUE", "MULTIPLESTRINGVALUE", "MULTIPLEVALUESTRING",
   "COUNTRY",      "CURRENCY",       "EXCHANGE",         "MONTHYEAR",        "UTCTIMESTAMP",
   "UTCTIME",      "UTCTIMEONLY",    "UTCDATE",          "UTCDATEONLY",      "LOCALMKTDATE",
   "TZTIMEONLY",   "TZTIMESTAMP",    "DATA",             "XMLDATA",          "PATTERN",
   "TENOR",        "RESERVED100PLUS", "RESERVED1000PLUS", "RESERVED4000PLUS", "LANGUAGE",
   nullptr};

namespace {

struct TypeReading
{
   const char *name;
   const char *read_as;
};

// Each replacement is itself in zkc_type_names, so a result needs no second lookup.
const TypeReading readings[] = {
   {"TIME", "UTCTIMESTAMP"}, {"DATE", "LOCALMKTDATE"},     {"XID", "STRING"},
   {"XIDREF", "STRING"},     {"LOCALMKTTIME", "STRING"},
};

} // namespace

std::string type_key(const std::string &type_text)
{
   std::string key(type_text);
   trim_blanks(key);
   return InPlaceStrToUpper(key);
}

bool is_zkc_type(const std::string &key)
{
   for (const char *const *name = zkc_type_names; *name; ++name)
      if (key == *name)
         return true;
   return false;
}

const char *type_read_instead(const std::string &key)
{
   for (const TypeReading &reading : readings)
      if (key == reading.name)
         return reading.read_as;
   return nullptr;
}

} // namespace ZELK
