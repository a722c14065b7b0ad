/*
 * Maps a field's type as written to a name that TypeNameTable holds. read_field_type normalizes
 * the text with type_key, then tries the table, the fixed readings and the spelling without
 * separators, in that order. read_field_type_at wraps it and turns the outcome into an error, a
 * note or nothing.
 */
#include "import/schema/type_names.hpp"

#include "common/attributes.hpp"
#include "engine/utilities.hpp"
#include "import/schema/record.hpp"
#include "import/schema/report.hpp"
#include "model/type_tables.hpp"

namespace ZELK {

namespace {

struct TypeReading
{
   const char *name;
   const char *read_as;
};

// The names stand in type_key form, trimmed and in capitals, because they are compared exactly.
const TypeReading readings[] = {
   {"TIME", "UTCTIMESTAMP"}, {"DATE", "LOCALMKTDATE"},   {"XID", "STRING"},
   {"XIDREF", "STRING"},     {"LOCALMKTTIME", "STRING"},
};

bool is_word_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

/// The key without the '-' and '_' between its words (MONTH-YEAR: MONTHYEAR).
std::string joined_words(const std::string &key)
{
   std::string joined;
   for (std::size_t i = 0; i < key.size(); ++i)
   {
      // A separator goes only when a letter or digit stands on each side, so "-A" and "A--B" stay
      // as they are.
      const bool separator = (key[i] == '-' || key[i] == '_') && i > 0 && i + 1 < key.size() &&
                             is_word_char(key[i - 1]) && is_word_char(key[i + 1]);
      if (!separator)
         joined += key[i];
   }
   return joined;
}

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
   for (const TypeReading &reading : readings)
      if (key == reading.name)
         return reading.read_as;
   return nullptr;
}

bool read_field_type(const std::string &written, unsigned number, std::string &type)
{
   type = type_key(written);
   if (!is_zkc_type(type))
   {
      const std::string joined(joined_words(type));
      // The key is tried as it stands, then joined: LOCAL-MKT-TIME has no reading itself, but
      // LOCALMKTTIME reads as STRING.
      const char *instead = type_read_instead(type);
      if (!instead)
         instead = type_read_instead(joined);
      if (instead)
         type = instead;
      else if (joined != type && is_zkc_type(joined))
         type = joined;
      else
         return false;
   }
   // This comes after the lookup, so it tests the resolved name and not the spelling: "char" for
   // this field becomes STRING as well.
   if (type == "CHAR" && number == msgtype_number)
      type = "STRING";
   return true;
}

bool read_field_type_at(const std::string &file, int line, const std::string &name, const std::string &written,
                        unsigned number, std::string &type, Report &report, std::string *reading)
{
   if (!read_field_type(written, number, type))
   {
      error_at(report, file, line, "unknown type " + written + " of " + name);
      return false;
   }
   std::string note;
   // Compared with the key and not the raw text, so a difference in case or outer blanks alone
   // makes no note.
   if (type != type_key(written))
      note = "type " + written + " of " + name + " read as " + type;
   // Assigned even when empty, so that no note from an earlier field stays in the caller's string.
   if (reading)
      *reading = note;
   else if (!note.empty())
      note_at(report, file, line, note);
   return true;
}

} // namespace ZELK
