/*
 * Parses a FIX version text and derives the schema root and the wording of notes from it.
 * parse_fix_version moves one pointer through the text: read_word and read_number advance it over
 * what they accept, and read_extension_pack insists that nothing is left over. The other functions
 * take the filled FixVersion and do not look at the text again.
 */
#include "import/schema/version.hpp"

#include <cstring>

#include "import/schema/record.hpp"

namespace ZELK {

namespace {

/// The decimal number at text (at most six digits, so that it fits an int), moving text past
/// it; false when no digit stands there or the number is longer.
bool read_number(const char *&text, int &value)
{
   int digits = 0;
   value = 0;
   for (; *text >= '0' && *text <= '9'; ++text)
   {
      // The seventh digit fails, so value never exceeds 999999 and the multiplication cannot
      // overflow an int.
      if (++digits > 6)
         return false;
      value = value * 10 + (*text - '0');
   }
   return digits > 0;
}

/// The text at text when it begins with prefix, moving text past it.
bool read_word(const char *&text, const char *prefix)
{
   const std::size_t length = std::strlen(prefix);
   // strncmp stops at the terminator of a shorter text, and on a mismatch the pointer stays put,
   // so the caller can try something else.
   if (std::strncmp(text, prefix, length) != 0)
      return false;
   text += length;
   return true;
}

/// "_EPn" at text, or nothing; false for anything else.
bool read_extension_pack(const char *text, FixVersion &version)
{
   if (!*text)
      return true;
   // The last test refuses trailing text, as in "_EP247x". A bare "_EP" fails for want of a digit.
   return read_word(text, "_EP") && read_number(text, version.extension_pack) && !*text;
}

} // namespace

bool parse_fix_version(const std::string &text, FixVersion &version)
{
   // Parts the text does not name keep their defaults. After a false return the version may be
   // partly filled.
   version = FixVersion();
   const char *rest = text.c_str();
   // Tried before the general form, which would fail on "Latest" where it expects the major
   // number.
   if (read_word(rest, "FIX.Latest"))
   {
      version.type = "FIX";
      version.major = 5;
      version.servicepack = 2;
      version.latest = true;
      return read_extension_pack(rest, version);
   }
   const char *const type = rest;
   // Takes at most seven capitals; an eighth then fails the test for the dot.
   while (*rest >= 'A' && *rest <= 'Z' && rest - type < 7)
      ++rest;
   if (rest == type)
      return false;
   version.type.assign(type, rest);
   // The || chain runs left to right, each call starting where the one before stopped.
   // "FIX.5.0SP2_EP247" gives type FIX, major 5 and minor 0 here, then service pack 2 and
   // extension pack 247 below.
   if (!read_word(rest, ".") || !read_number(rest, version.major) || !read_word(rest, ".") ||
       !read_number(rest, version.minor))
      return false;
   // Without "SP" the pointer has not moved and the service pack stays 0; "SP" without a number is
   // an error.
   if (read_word(rest, "SP") && !read_number(rest, version.servicepack))
      return false;
   return read_extension_pack(rest, version);
}

const char *const published_versions =
   "FIX.4.0 to FIX.4.4, FIX.5.0, FIX.5.0SP1, FIX.5.0SP2, FIX.Latest, from FIX.5.0 on with an extension pack "
   "(FIX.5.0SP2_EP247), FIXT.1.1";

bool is_published_version(const FixVersion &version)
{
   if (version.latest)
      return true;
   // Below 0 means that no extension pack was named; "_EP0" names one and is refused here.
   if (version.type == "FIXT")
      return version.major == 1 && version.minor == 1 && version.servicepack == 0 && version.extension_pack < 0;
   if (version.type != "FIX")
      return false;
   if (version.major == 4)
      return version.minor <= 4 && version.servicepack == 0 && version.extension_pack < 0;
   return version.major == 5 && version.minor == 0 && version.servicepack <= 2;
}

bool stands_on_fixt(const FixVersion &version) { return version.type == "FIX" && version.major >= 5; }

void set_schema_root(const FixVersion &version, SchemaRecord &schema)
{
   schema.type = version.type;
   schema.major = version.major;
   schema.minor = version.minor;
   schema.servicepack = version.servicepack;
   // FIX 5.0 SP2 thus gets the root FIXT 1.1 with service pack 0, its own numbers overwritten.
   // FIXT itself is not caught by the test, but keeps the numbers it came with.
   if (stands_on_fixt(version))
   {
      schema.type = "FIXT";
      schema.major = 1;
      schema.minor = 1;
      schema.servicepack = 0;
   }
}

std::string version_in_words(const FixVersion &version)
{
   std::string words(version.latest
                        ? std::string("FIX Latest")
                        : version.type + ' ' + std::to_string(version.major) + '.' + std::to_string(version.minor));
   if (!version.latest && version.servicepack)
      words += " SP" + std::to_string(version.servicepack);
   // Pack 0 is a named pack and is written out; only the default of -1 is left out.
   if (version.extension_pack >= 0)
      words += ", extension pack " + std::to_string(version.extension_pack);
   return words;
}

} // namespace ZELK
