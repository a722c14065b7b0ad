/*
 * Builds the schema in order: version, fields, then layout, giving up early when the version
 * cannot be read.
 */
#include "import/repository_schema.hpp"

#include "import/repository_files.hpp"
#include "import/repository_parts.hpp"

namespace ZELK {

bool build_repository_schema(const RepositoryFiles &files, RepositorySchema &schema, Report &report)
{
   if (!read_version(files.fields, schema, report))
      return false;
   // Held back so that layout errors are reported even when fields failed.
   const bool fields_read = read_fields(files, schema, report);
   return read_layout(files, schema, report) && fields_read;
}

} // namespace ZELK
