/*
 * Makes the schema record from files already read, in a fixed order: versions compared, version
 * parsed, fields, then layout. A version problem stops the work at once, while field errors do not
 * keep the layout from being read.
 */
#include "import/repository/schema.hpp"

#include "import/repository/files.hpp"
#include "import/repository/parts.hpp"
#include "import/schema/record.hpp"
#include "import/schema/report.hpp"
#include "import/schema/version.hpp"

namespace ZELK {

namespace {

/// The five files declare one version; two versions are one error, before any
/// record of theirs gives errors of its own.
bool one_version(const RepositoryFiles &files, Report &report)
{
   // The fields file is the yardstick, and the first file that differs ends the loop. A missing
   // version attribute compares as empty text, so it differs from a declared one.
   for (const RepositoryFile *file : {&files.enums, &files.components, &files.messages, &files.contents})
      if (file->version != files.fields.version)
      {
         error_in(report, file->name,
                  "version '" + file->version + "', but " + files.fields.name + " has '" + files.fields.version +
                     "': the files are of two Repository versions");
         return false;
      }
   return true;
}

bool read_version(const RepositoryFile &fields, SchemaRecord &schema, Report &report)
{
   // Stored as declared, before parsing, so it is set even when the text is refused below.
   schema.version = fields.version;
   FixVersion version;
   if (!parse_fix_version(fields.version, version))
   {
      error_in(report, fields.name, "version '" + fields.version + "' is not of the form FIX.4.4 or FIX.5.0SP2");
      return false;
   }
   set_schema_root(version, schema);
   return true;
}

} // namespace

bool build_repository_schema(const RepositoryFiles &files, SchemaRecord &schema, Report &report)
{
   schema.origin = "the FIX Repository";
   if (!one_version(files, report) || !read_version(files.fields, schema, report))
      return false;
   // Kept in a variable so that read_layout runs after a failure too and reports its own errors.
   // It must come second, as it looks up the fields read here.
   const bool fields_read = read_fields(files, schema, report);
   return read_layout(files, schema, report) && fields_read;
}

} // namespace ZELK
