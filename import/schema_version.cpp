/*
 * Parses a FIX version text with sscanf and derives the schema root and the wording of notes from
 * it. parse_fix_version uses the character counts from %n to find where the next part starts, and
 * read_extension_pack checks that the text ends there. The other functions read only the parsed
 * FixVersion.
 */
#include "import/schema_version.hpp"

#include <cstdio>
#include <cstring>

#include "import/schema_record.hpp"

namespace ZELK {

namespace {

/// "_EPn" at text, or nothing; false for anything else.
bool read_extension_pack(const char *text, FixVersion &version)
{
   if (!*text)
      return true;
   int pack = 0, used = 0;
   // %n is not counted in the result, so 1 means that the number was read. "_EP247" sets used to
   // 6, where the terminator must stand. A negative pack is refused because -1 stands for none.
   if (std::sscanf(text, "_EP%d%n", &pack, &used) != 1 || text[used] || pack < 0)
      return false;
   version.extension_pack = pack;
   return true;
}

} // namespace

bool parse_fix_version(const std::string &text, FixVersion &version)
{
   version = FixVersion();
   const char *const latest = "FIX.Latest";
   // A text shorter than the prefix compares unequal, so the offset below stays within the string.
   if (text.compare(0, std::strlen(latest), latest) == 0)
   {
      version.type = "FIX";
      version.major = 5;
      version.servicepack = 2;
      version.latest = true;
      return read_extension_pack(text.c_str() + std::strlen(latest), version);
   }
   // Room for the seven letters that %7[A-Z] may store, and the terminator.
   char type[8] = {0};
   int used = 0;
   const char *start = text.c_str();
   // All three conversions must succeed before used can be relied on. %d accepts a minus sign,
   // hence the tests for negative numbers.
   if (std::sscanf(start, "%7[A-Z].%d.%d%n", type, &version.major, &version.minor, &used) != 3 || version.major < 0 ||
       version.minor < 0)
      return false;
   version.type = type;
   const char *rest = start + used;
   if (std::strncmp(rest, "SP", 2) == 0)
   {
      int pack = 0, more = 0;
      if (std::sscanf(rest, "SP%d%n", &pack, &more) != 1 || pack < 0)
         return false;
      version.servicepack = pack;
      // For "SP2_EP247" more is 3, which leaves "_EP247" for the extension pack.
      rest += more;
   }
   return read_extension_pack(rest, version);
}

bool stands_on_fixt(const FixVersion &version) { return version.type == "FIX" && version.major >= 5; }

void set_schema_root(const FixVersion &version, SchemaRecord &schema)
{
   schema.type = version.type;
   schema.major = version.major;
   schema.minor = version.minor;
   schema.servicepack = version.servicepack;
   // The session layer's numbers replace those set above, so FIX 5.0 SP2 yields FIXT 1.1 without a
   // service pack.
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
   if (version.extension_pack >= 0)
      words += ", extension pack " + std::to_string(version.extension_pack);
   return words;
}

} // namespace ZELK
