/*
 * Splits a version text such as FIX.4.4 into type, major, minor and service pack, and maps FIX 5.0
 * and later to FIXT.1.1.
 */
#include "import/report.hpp"
#include "import/repository_files.hpp"
#include "import/repository_parts.hpp"
#include "import/repository_schema.hpp"

#include <cstdio>

namespace ZELK {

bool read_version(const RepositoryFile &fields, RepositorySchema &schema, Report &report)
{
   schema.version = fields.version;
   char type[8] = {0};
   int major = 0, minor = 0, servicepack = 0, used = 0;
   const char *text = fields.version.c_str();
   const int got = std::sscanf(text, "%7[A-Z].%d.%d%n", type, &major, &minor, &used);
   // %n is not counted in got and sets used only after all three matches, so got is tested first.
   // FIX.5.0SP2 gives used 7, leaving SP2 to yield 2.
   if (got != 3 || (text[used] && std::sscanf(text + used, "SP%d", &servicepack) != 1))
   {
      error_in(report, fields.name, "version '" + fields.version + "' is not of the form FIX.4.4 or FIX.5.0SP2");
      return false;
   }
   schema.type = type;
   schema.major = major;
   schema.minor = minor;
   schema.servicepack = servicepack;
   // schema.version still holds the text as read, FIX.5.0SP2 for example.
   if (schema.type == "FIX" && major >= 5)
   {
      schema.type = "FIXT";
      schema.major = 1;
      schema.minor = 1;
      schema.servicepack = 0;
   }
   return true;
}

} // namespace ZELK
