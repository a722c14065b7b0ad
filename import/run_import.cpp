#include "import/import.hpp"

#include <iostream>

#include "import/command_line.hpp"
#include "import/dictionary_normalise.hpp"
#include "import/output_file.hpp"
#include "import/report.hpp"
#include "import/repository_files.hpp"
#include "import/repository_schema.hpp"
#include "import/schema_record.hpp"
#include "import/schema_writer.hpp"
#include "import/source_document.hpp"

namespace ZELK {

namespace {

/// A dictionary file, changed where zkc would refuse it.
bool import_dictionary(const std::string &path, std::string &schema, Report &report)
{
   SourceDocument doc;
   if (!read_source_document(path, doc, report))
      return false;
   std::vector<TextEdit> edits(normalise_dictionary(doc, report));
   if (report.errors)
      return false;
   note_edits(report, doc.name, edits);
   schema = apply_edits(doc.text, std::move(edits));
   return true;
}

/// A Repository version, converted.
bool import_repository(const std::string &input, std::string &schema, Report &report)
{
   const std::string folder(repository_folder(input));
   if (folder.empty())
   {
      error_in(report, input, "no Fields.xml in this folder nor in its Base folder");
      return false;
   }
   RepositoryFiles files;
   SchemaRecord parts;
   if (!read_repository_files(folder, files, report) || !build_repository_schema(files, parts, report))
      return false;
   schema = write_schema(parts);
   return true;
}

} // namespace

int run_import(int argc, char **argv)
{
   ImportOptions options;
   if (!parse_import_command_line(argc, argv, options))
   {
      write_import_usage(std::cerr);
      return 1;
   }
   if (options.help)
   {
      write_import_usage(std::cout);
      return 0;
   }
   Report report;
   report.quiet = options.quiet;
   std::string schema;
   const bool made = is_folder(options.input) ? import_repository(options.input, schema, report)
                                              : import_dictionary(options.input, schema, report);
   if (made)
      write_output(options.output, schema, report);
   write_count(report);
   return report.errors ? 1 : 0;
}

} // namespace ZELK
