/*
 * Normalizes type names and looks them up. type_key gives the form that is_zkc_type and
 * type_read_instead expect, since both compare exactly and would miss a name in lower case.
 */
#include "import/schema_type_names.hpp"

#include "common/attributes.hpp"
#include "engine/utilities.hpp"
#include "model/type_tables.hpp"

namespace ZELK {

namespace {

struct TypeReading
{
   const char *name;
   const char *read_as;
};

const TypeReading readings[] = {
   {"TIME", "UTCTIMESTAMP"}, {"DATE", "LOCALMKTDATE"},   {"XID", "STRING"},
   {"XIDREF", "STRING"},     {"LOCALMKTTIME", "STRING"},
};

} // namespace

std::string type_key(const std::string &type_text)
{
   std::string key(type_text);
   trim_blanks(key);
   return InPlaceStrToUpper(key);
}

bool is_zkc_type(const std::string &key) { return TypeNameTable.count(key) > 0; }

const char *type_read_instead(const std::string &key)
{
   // A linear search over five entries; null tells the caller that the key has no substitute.
   for (const TypeReading &reading : readings)
      if (key == reading.name)
         return reading.read_as;
   return nullptr;
}

} // namespace ZELK
