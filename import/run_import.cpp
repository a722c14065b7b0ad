#include "import/import.hpp"

#include <iostream>

#include "common/interruption.hpp"
#include "engine/utilities.hpp"
#include "import/command_line.hpp"
#include "import/dictionary/normalise.hpp"
#include "import/input_kind.hpp"
#include "import/orchestra/schema.hpp"
#include "import/output_file.hpp"
#include "import/repository/files.hpp"
#include "import/repository/schema.hpp"
#include "import/schema/message_list.hpp"
#include "import/schema/record.hpp"
#include "import/schema/report.hpp"
#include "import/schema/source_document.hpp"
#include "import/schema/writer.hpp"

namespace ZELK {

namespace {

/// What the run was asked for beyond its input and output.
struct ImportRequest
{
   const ImportOptions &options;
   std::vector<ListedMessage> messages; // empty: every message
};

/// INPUT as the run reads it: a file, or a Repository version's folder.
struct ImportInput
{
   const std::string &path;
   bool is_folder = false;
   std::string repository; // of a folder: the one holding Fields.xml; empty when none does
};

/// Whether the path is a folder, and the folder holding its Fields.xml, looked up once for the run.
ImportInput import_input(const std::string &path)
{
   ImportInput input{path, is_folder(path), std::string()};
   if (input.is_folder)
      input.repository = repository_folder(path);
   return input;
}

/// The options of Orchestra input are refused for the other kinds.
bool no_orchestra_options(const ImportOptions &options, const char *kind, Report &report)
{
   if (options.session.empty() && options.scenario.empty() && options.base_version.empty())
      return true;
   error_in(report, "zkc-import",
            std::string("--session, --scenario and --base-version are for an Orchestra file, and INPUT is ") + kind);
   return false;
}

/// The record written as the schema, after --messages.
bool write_record(SchemaRecord &record, const std::string &input, const ImportRequest &request, std::string &schema,
                  Report &report)
{
   if (!request.messages.empty() && !keep_listed_messages(request.messages, input, record, report))
      return false;
   schema = write_schema(record);
   return true;
}

/// A dictionary file (read from path), changed where zkc would refuse it.
bool import_dictionary(const std::string &path, const SourceDocument &doc, const ImportRequest &request,
                       std::string &schema, Report &report)
{
   if (!no_orchestra_options(request.options, "a dictionary file", report))
      return false;
   std::vector<TextEdit> edits(normalise_dictionary(doc, path, request.messages, report));
   if (report.errors)
      return false;
   note_edits(report, doc.name, edits);
   schema = apply_edits(doc.text, std::move(edits));
   return true;
}

/// A Repository version, converted.
bool import_repository(const ImportInput &input, const ImportRequest &request, std::string &schema, Report &report)
{
   if (!no_orchestra_options(request.options, "a Repository folder", report))
      return false;
   if (input.repository.empty())
   {
      error_in(report, input.path, "no Fields.xml in this folder nor in its Base folder");
      return false;
   }
   RepositoryFiles files;
   SchemaRecord record;
   if (!read_repository_files(input.repository, files, report) || !build_repository_schema(files, record, report))
      return false;
   for (const std::string &path : repository_file_paths(input.repository))
      record.source_paths[base_name_of_path(path)] = path;
   // the folder's name as diagnostics show it: its last part, whatever slashes follow
   return write_record(record, base_name_of_path(without_trailing_slashes(input.path)), request, schema, report);
}

/// An Orchestra file (read from path), with the session file's layer merged in when one is given.
bool import_orchestra(const std::string &path, const SourceDocument &doc, const ImportRequest &request,
                      std::string &schema, Report &report)
{
   SourceDocument session;
   OrchestraDocument session_document;
   const std::string &session_path(request.options.session);
   if (!session_path.empty())
   {
      if (!read_source_document(session_path, session, report))
         return false;
      const InputKind kind = input_kind(*session.root, session_path, session.name, report);
      if (kind == InputKind::dictionary)
         error_at(report, session.name, session.root->GetLineNumber(),
                  "--session takes an Orchestra file, not a dictionary file");
      if (kind != InputKind::orchestra)
         return false;
      session_document = {session.root.get(), session.name};
   }
   const OrchestraOptions options{request.options.scenario, request.options.base_version};
   SchemaRecord record;
   if (!build_orchestra_schema({doc.root.get(), doc.name}, session_document, options, record, report))
      return false;
   if (!session_path.empty())
      record.source_paths[session.name] = session_path;
   record.source_paths[doc.name] = path; // a session file of the same name stands aside

   return write_record(record, doc.name, request, schema, report);
}

/// A file: a dictionary or an Orchestra file, told by its root.
bool import_file(const std::string &path, const ImportRequest &request, std::string &schema, Report &report)
{
   SourceDocument doc;
   if (!read_source_document(path, doc, report))
      return false;
   switch (input_kind(*doc.root, path, doc.name, report))
   {
   case InputKind::dictionary: return import_dictionary(path, doc, request, schema, report);
   case InputKind::orchestra: return import_orchestra(path, doc, request, schema, report);
   case InputKind::refused: break;
   }
   return false;
}

/// The files the run reads: the dictionary or Orchestra file, or the Repository
/// version's files; the session file and the message list file.
std::vector<std::string> input_files(const ImportOptions &options, const ImportInput &input)
{
   std::vector<std::string> files;
   if (!input.is_folder)
      files.push_back(input.path);
   else if (!input.repository.empty())
      files = repository_file_paths(input.repository);
   if (!options.session.empty())
      files.push_back(options.session);
   if (options.messages.size() > 1 && options.messages[0] == '@')
      files.push_back(options.messages.substr(1));
   return files;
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
   if (options.version)
   {
      write_import_version(std::cout);
      return 0;
   }
   handle_interruptions();
   Report report;
   report.quiet = options.quiet;
   ImportRequest request{options, {}};
   const ImportInput input(import_input(options.input));
   std::string schema;
   if (!options.output.empty() && !output_may_be_replaced(options.output, input_files(options, input), report))
   {
      write_count(report);
      return 1;
   }
   bool made = options.messages.empty() || read_message_list(options.messages, request.messages, report);
   if (made)
      made = input.is_folder ? import_repository(input, request, schema, report)
                             : import_file(options.input, request, schema, report);
   if (made)
      made = write_output(options.output, schema, report);
   write_count(report);
   return made && !report.errors ? 0 : 1;
}

} // namespace ZELK
