// The pass pipeline: options, the first pass, the checks, the outputs, the totals.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <unistd.h>
#include <vector>

#include <getopt.h>
#include <sys/stat.h>

#include "common/interruption.hpp"
#include "driver/commit.hpp"
#include "driver/console.hpp"
#include "driver/creation_time.hpp"
#include "driver/custom_fields.hpp"
#include "driver/directory_lock.hpp"
#include "driver/driver.hpp"
#include "driver/layout_outputs.hpp"
#include "driver/options.hpp"
#include "driver/output_directory.hpp"
#include "driver/output_files.hpp"
#include "driver/output_name.hpp"
#include "driver/progress_line.hpp"
#include "driver/unchanged_output.hpp"
#include "driver/usage_man.hpp"
#include "engine/utilities.hpp"
#include "engine/xml_element.hpp"
#include "engine/xml_reader.hpp"
#include "generator/generator.hpp"
#include "model/loaders.hpp"
#include "precompiler/precompiler.hpp"

namespace ZELK {

namespace {

using Tree = std::unique_ptr<XmlElement>;

/// The XML trees of the run; they live until the program ends. The flattened tree
/// of a large schema has hundreds of thousands of elements, and deleting them one
/// by one took a fifth of the whole run, so the system takes that memory back when
/// the process ends. The roots stay reachable (volatile, so the stores are kept),
/// so leak checkers count none of it. A build that runs the driver many times in one
/// process (ZKC_FREE_TREES, the fuzz targets) frees them at the end of each run.
struct Trees
{
   Tree input, fixt, flattened;
#ifndef ZKC_FREE_TREES
   ~Trees()
   {
      [[maybe_unused]] static XmlElement *volatile left_at_exit[3];
      left_at_exit[0] = input.release();
      left_at_exit[1] = fixt.release();
      left_at_exit[2] = flattened.release();
   }
#endif
};

/// A file the user gives is read up to the reader's bound; the first pass file, which
/// the expansion bound has kept in proportion to the input, is read whole. The reader's
/// error lines name the file as diagnostics do.
Tree read_xml(const Run &run, const std::string &path, std::uint64_t max_bytes = XmlReader::max_input_bytes)
{
   std::ostringstream errors;
   errno = 0;
   Tree tree(XmlElement::Factory(path, errors, max_bytes, shown_file(run.diagnostics, path)));
   const int failure = errno;
   if (!errors.str().empty())
      *run.diagnostics.sink.stream << errors.str();
   errno = failure;
   return tree;
}

/// The tree that reading the first pass file back gives: the one the first pass built
/// while writing it, when that is provably the same, else the file read back. Either
/// way the file is opened for reading, so that a file that cannot be read fails alike.
Tree flattened_tree(const Run &run, XmlTreeBuilder &built, const OutputDirectory &directory, const std::string &name,
                    const std::string &path)
{
   if (!built.exact())
      return read_xml(run, path, UINT64_MAX);
   errno = 0;
   const int fd = ::openat(directory.descriptor(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
   if (fd < 0)
      return nullptr;
   static_cast<void>(::close(fd)); // opened only to see that it opens
   return built.take_root();
}

/// The reader has printed each error; this says where they were.
int report_reader_errors(const Run &run, const XmlElement &root, const std::string &name)
{
   const int count = root.GetErrorCount();
   write_line(run.diagnostics.sink,
              std::to_string(count) + " error" + (count == 1 ? " " : "s ") + "found in '" + name + "'");
   return 1;
}

/// "Error reading file '" + path + "'", then what follows (if anything) and the errno part.
int cannot_read(const Run &run, const std::string &path, const std::string &then = std::string())
{
   write_line(run.diagnostics.sink, "Error reading file '" + path + "'" + then + errno_text(errno));
   return 1;
}

/// A file of the output directory could not be opened: when the directory could not be
/// opened (missing, or no directory), that is said; else the opening has said why.
int cannot_open(const Run &run, const OutputDirectory &directory)
{
   if (!directory.is_open())
      write_line(run.diagnostics.sink,
                 "Error opening output directory '" + directory.name() + "'" + errno_text(directory.open_error()));
   return 1;
}

/// The size of the file in bytes; 0 when it cannot be told.
std::uint64_t file_size(const std::string &path)
{
   struct stat st;
   return stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

void print_totals(const Diagnostics &diagnostics)
{
   const unsigned errors(diagnostics.errors), warnings(diagnostics.warnings);
   if (errors != 0)
      write_line(diagnostics.sink, std::to_string(errors) + " error" + (errors == 1 ? "." : "s."));
   if (warnings != 0)
      write_line(diagnostics.sink, std::to_string(warnings) + " warning" + (warnings == 1 ? "." : "s."));
}

/// The schema's name in the progress lines and in the first pass file's name.
std::string schema_base_name(const Settings &settings) { return base_name_of_path(settings.input_path); }

/// The input path and the session role, and the name the diagnostics give the schema;
/// run_continues or the exit status.
int take_arguments(int argc, char **argv, Run &run)
{
   Settings &settings(run.settings);
   std::ostream &err(*run.diagnostics.sink.stream);
   if (optind >= argc)
   {
      err << "no input xml file specified" << '\n';
      write_usage(err);
      return 1;
   }
   if (optind + 1 < argc)
   {
      err << "one input xml file only, not also '" << argv[optind + 1] << "'" << '\n';
      write_usage(err);
      return 1;
   }
   settings.input_path = argv[optind];
   run.diagnostics.schema = shown_file(run.diagnostics, settings.input_path);
   if (!settings.classes.empty() && settings.classes != "server" && settings.classes != "client")
   {
      err << "Error: " << settings.classes << " not a valid role for class generation. Choose 'server' or 'client'."
          << '\n';
      write_usage(err);
      return 1;
   }
   return run_continues;
}

/// The first pass file goes when the run ends, unless it was written whole and -r keeps it.
struct FirstPassFile
{
   const OutputDirectory &directory;
   std::string name;
   bool keep_whole = false;
   bool whole = false;

   ~FirstPassFile()
   {
      // a file that cannot be removed is reported; the run has failed already
      if (!name.empty() && !(keep_whole && whole))
         static_cast<void>(remove_file(directory, name));
   }
};

/// Both passes: the schema (and the transport schema) flattened into base name +
/// ".p1", which is read back as the flattened tree.
int run_first_pass(Run &run, Trees &trees, const OutputDirectory &directory)
{
   const Settings &settings(run.settings);
   const std::string base_name(schema_base_name(settings));
   ProgressLine progress(settings.quiet ? nullptr : run.reports);
   progress.add("expanding " + base_name + ' ');
   const std::string p1_name(base_name + ".p1");
   // named once it is made: what stood there and could not be replaced stays
   FirstPassFile p1_file{directory, std::string()};
   p1_file.keep_whole = settings.retain;
   if (!settings.retain)
      remove_on_interruption(directory.descriptor(), p1_name);
   std::string first_pass_path;
   auto p1 = open_in_directory(directory, p1_name, first_pass_path);
   if (!p1)
      return cannot_open(run, directory);
   p1_file.name = p1_name;
   directory.holds().at("first pass file created");
   trees.input = read_xml(run, settings.input_path);
   if (!trees.input)
      return cannot_read(run, settings.input_path, " (" + first_pass_path + ")");
   if (trees.input->GetErrorCount() > 0)
      return report_reader_errors(run, *trees.input, run.diagnostics.schema);
   // diagnostics name the file a schema was made from (its source record), if any
   run.diagnostics.schema = schema_name(run.diagnostics, *trees.input, settings.input_path);
   int lines = trees.input->GetLineTotal();
   if (!settings.fixt.empty())
   {
      trees.fixt = read_xml(run, settings.fixt);
      if (!trees.fixt)
         return cannot_read(run, settings.fixt);
      if (trees.fixt->GetErrorCount() > 0)
         return report_reader_errors(run, *trees.fixt, shown_file(run.diagnostics, settings.fixt));
      run.diagnostics.transport = schema_name(run.diagnostics, *trees.fixt, settings.fixt);
      lines += trees.fixt->GetLineTotal();
   }
   progress.add(std::to_string(lines) + " => ");
   XmlTreeBuilder built;
   const std::uint64_t input_size(file_size(settings.input_path) + (trees.fixt ? file_size(settings.fixt) : 0));
   const int flattened(trees.fixt
                          ? write_flattened_schema_with_transport(*trees.fixt, *trees.input, *p1, settings.nounique,
                                                                  run.diagnostics, &built, input_size)
                          : write_flattened_schema(*trees.input, *p1, run.diagnostics, &built, input_size));
   if (flattened != 0)
   {
      // stopped by the expansion bound: the partial file goes, whatever retain says
      p1->close();
      progress.end();
      print_totals(run.diagnostics);
      return 1;
   }
   if (!close_checked(*p1, first_pass_path))
      return 1;
   p1_file.whole = true;
   trees.flattened = flattened_tree(run, built, directory, p1_name, first_pass_path);
   if (!trees.flattened)
      return cannot_read(run, first_pass_path);
   // the flattened tree holds copies of all it needs: the input trees go now, so
   // that the compile pass reuses their memory
   trees.input.reset();
   trees.fixt.reset();
   progress.add(std::to_string(trees.flattened->GetLineTotal()) + " lines");
   progress.end();
   if (!settings.retain)
   {
      p1_file.name.clear();
      if (!remove_file(directory, p1_name))
         return 1;
   }
   return run_continues;
}

int read_schema(Run &run, Trees &trees, const OutputDirectory &directory)
{
   if (!run.settings.second)
      return run_first_pass(run, trees, directory);
   trees.flattened = read_xml(run, run.settings.input_path);
   if (!trees.flattened)
      return cannot_read(run, run.settings.input_path);
   return run_continues;
}

int check_before_compiling(const Run &run, const XmlElement &flattened, GenerationContext &ctx)
{
   if (flattened.GetErrorCount() > 0)
      return report_reader_errors(run, flattened, run.diagnostics.schema);
   if (run.settings.dump)
   {
      *run.reports << flattened;
      return 0;
   }
   if (detect_version(run, flattened, ctx) < 0)
      return 1;
   if (ctx.begin_string.compare(0, 4, "FIX.") == 0 && ctx.version >= 5000)
   {
      write_line(run.diagnostics.sink,
                 "Error: " + ctx.begin_string + " requires an additional FIXT schema specification.");
      return 1;
   }
   return run_continues;
}

/// What the run replaces must be regular files, and no input may be one of the files the
/// run writes or replaces; both are refused before anything is written.
bool outputs_can_be_replaced(const Settings &settings, const GenerationContext &ctx, const OutputDirectory &directory)
{
   std::vector<std::string> replaced, written;
   for (const OutputFile &output : ctx.outputs)
      for (const char *ending : {"", backup_suffix})
         replaced.push_back(output.final_name + ending);
   if (!only_regular_files(directory, replaced))
      return false;
   written = replaced;
   for (const OutputFile &output : ctx.outputs)
      for (const char *ending : {temp_suffix, aside_suffix})
         written.push_back(output.final_name + ending);
   if (!settings.second)
      written.push_back(schema_base_name(settings) + ".p1");
   return input_apart_from(settings.input_path, directory, written) &&
          (settings.fixt.empty() || settings.second || input_apart_from(settings.fixt, directory, written));
}

/// The seven temporaries, opened in the output directory; their full paths into paths.
bool open_outputs(const Run &run, GenerationContext &ctx, std::string (&paths)[GenerationContext::count],
                  const OutputDirectory &directory)
{
   for (int i = 0; i < GenerationContext::count; ++i)
   {
      OutputFile &output = ctx.outputs[i];
      output.temp_name = output.final_name + temp_suffix;
      remove_on_interruption(directory.descriptor(), output.temp_name);
      output.stream = open_in_directory(directory, output.temp_name, paths[i]);
      if (!output.stream)
      {
         cannot_open(run, directory);
         // the temporaries opened before this one go too
         for (int opened = 0; opened < i; ++opened)
         {
            ctx.outputs[opened].stream.reset();
            // reported when it fails; the run fails either way
            static_cast<void>(remove_file(directory, ctx.outputs[opened].temp_name));
         }
         return false;
      }
   }
   directory.holds().at("temporaries created");
   return true;
}

/// Closes all seven streams; each failure is reported and counted as an error.
bool close_outputs(GenerationContext &ctx, const std::string (&paths)[GenerationContext::count],
                   Diagnostics &diagnostics)
{
   bool all_written = true;
   for (int i = 0; i < GenerationContext::count; ++i)
   {
      if (!close_checked(ctx.outputs[i].stream, paths[i]))
      {
         errors_written(diagnostics);
         all_written = false;
      }
   }
   return all_written;
}

/// False when a temporary is there and cannot be removed.
bool discard_outputs(const GenerationContext &ctx, const OutputDirectory &directory)
{
   bool discarded = true;
   if (!ctx.settings.keep)
      for (const OutputFile &output : ctx.outputs)
         discarded = remove_file(directory, output.temp_name) && discarded;
   return discarded;
}

/// The outputs the commit moves into place: every output the run writes, or with -z those
/// whose text changed. An output whose new text differs from the current file in nothing but
/// the creation-time line stays as it is, with its time and its ".old": its temporary is
/// removed here, before the commit, so that it is no part of the commit's renames. The set
/// stays whole in the sense that counts: after the commit every output holds this run's text
/// (a kept one with the creation time of the run that wrote it), and the set before this run
/// is each replaced output's ".old" beside each kept output itself. So the ".old" files are
/// one earlier set only when no output was kept. False in removed_all when a kept output's
/// temporary could not be removed (reported; the output is as it was).
std::vector<std::string> outputs_to_move(const GenerationContext &ctx, const std::vector<std::string> &written,
                                         const OutputDirectory &directory, bool &removed_all)
{
   const Settings &settings(ctx.settings);
   std::vector<std::string> moved;
   for (const std::string &name : written)
   {
      const std::string temp(name + temp_suffix);
      if (settings.if_changed && unchanged_but_for_creation_time(directory.descriptor(), temp, name))
      {
         directory.holds().at("keep " + name);
         removed_all = remove_file(directory, temp) && removed_all;
      }
      else
         moved.push_back(name);
   }
   return moved;
}

/// False when the outputs could not be committed; they are then all as they were. An
/// interruption meanwhile waits until the commit is done, and then ends the run; a kill
/// leaves the commit to the next run into the directory, which undoes it.
bool commit_outputs(const Run &run, const GenerationContext &ctx, const LayoutOutputs &layout,
                    OutputDirectory &directory, const DirectoryLock &lock)
{
   // before the hold: an interruption while the outputs are compared removes every temporary
   bool kept_cleanly = true;
   const std::vector<std::string> written(layout.set_of(ctx));
   const std::vector<std::string> moved(outputs_to_move(ctx, written, directory, kept_cleanly));
   InterruptionsHeld held;
   // from here the temporaries belong to the commit: an interruption must leave them
   forget_interruption_removals();
   remove_on_interruption(directory.descriptor(), lock_note_name);
   std::vector<std::string> removed;
   if (ctx.settings.classes.empty())
   {
      // without a role there is no session header, nor a backup of one
      const std::string &session(ctx.outputs[GenerationContext::session_hpp].final_name);
      removed = {session + temp_suffix, session, session + backup_suffix};
   }
   // the files of the set before this run that it does not write (a message left the schema)
   for (const std::string &stale : layout.stale_files(written))
      removed.push_back(stale);
   if (!lock.held())
   {
      write_line(run.diagnostics.sink, "Error: output directory '" + ctx.settings.odir + "' cannot be locked");
      discard_outputs(ctx, directory);
      layout.discard();
      return false;
   }
   DirectoryFiles &files(directory.files());
   const Committed committed = commit_plan(files, directory.name(), plan_commit(files, moved, removed));
   // a commit that failed to start or was undone leaves no temporaries (unless -k keeps them)
   if (committed == Committed::undone)
   {
      discard_outputs(ctx, directory);
      layout.discard();
   }
   return committed == Committed::done && kept_cleanly;
}

int compile_and_commit(Run &run, XmlElement &flattened, GenerationContext &ctx,
                       const std::string (&paths)[GenerationContext::count], OutputDirectory &directory,
                       LayoutOutputs &layout, const DirectoryLock &lock)
{
   const Settings &settings(run.settings);
   if (run.diagnostics.errors != 0)
   {
      // the first pass found errors: nothing to compile
      close_outputs(ctx, paths, run.diagnostics);
      discard_outputs(ctx, directory);
      return 1;
   }
   if (!settings.quiet)
      *run.reports << "compiling " << schema_base_name(settings) << '\n';
   if (!settings.xfields.empty())
      inject_custom_fields(run, flattened, settings.xfields);
   if (settings.per_message)
      ctx.sink = &layout;
   int status = compile_schema(run, flattened, ctx);
   if (settings.per_message)
      layout.write_set_record(ctx);
   const bool all_written = close_outputs(ctx, paths, run.diagnostics);
   if (run.diagnostics.errors != 0 && !settings.ignore)
   {
      discard_outputs(ctx, directory);
      layout.discard();
      return 1;
   }
   if (!commit_outputs(run, ctx, layout, directory, lock) || !all_written)
      status = 1;
   return status;
}

int run_in_directory(Run &run, OutputDirectory &directory, const DirectoryLock &lock)
{
   // a commit that a killed run left is settled before anything else
   if (lock.held() && !recover_commit(directory.files(), directory.name()))
      return 1;
   GenerationContext ctx(run.settings);
   if (!outputs_can_be_replaced(run.settings, ctx, directory))
      return 1;
   // the set before this run, whose files this run does not write go with its commit
   LayoutOutputs layout(run.settings, directory, run.diagnostics);
   if (!layout.read_previous_set(ctx))
      return 1;
   Trees trees;
   int status;
   if ((status = read_schema(run, trees, directory)) != run_continues)
      return status;
   if ((status = check_before_compiling(run, *trees.flattened, ctx)) != run_continues)
      return status;
   std::string paths[GenerationContext::count];
   if (!open_outputs(run, ctx, paths, directory))
      return 1;
   status = compile_and_commit(run, *trees.flattened, ctx, paths, directory, layout, lock);
   print_totals(run.diagnostics);
   return status;
}

int run_program(int argc, char **argv, HoldPoints holds)
{
   Run run;
   int status = parse_options(argc, argv, run);
   if (status != run_continues)
      return status;
   if ((status = take_arguments(argc, argv, run)) != run_continues)
      return status;
   take_creation_time(run);

   // an interruption removes the run's temporaries; the lock goes with the process
   handle_interruptions();
   // every file of the run is made in the directory opened here, once; concurrent runs into
   // one directory take turns, from the first pass file to the last commit
   OutputDirectory directory(run.settings.odir, holds);
   DirectoryLock lock(directory);
   // declared after the lock, so that the paths are forgotten before the next run may make them
   InterruptionRemovals removals;
   try
   {
      return run_in_directory(run, directory, lock);
   }
   catch (const std::bad_alloc &)
   {
      // the temporaries go as an interruption would remove them
      remove_interruption_paths();
      write_line(run.diagnostics.sink, "out of memory");
      return 1;
   }
}

/// Memory running out anywhere in the run ends it like any other failure, with status 1.
int run_within_memory(int argc, char **argv, HoldPoints holds)
{
   try
   {
      return run_program(argc, argv, holds);
   }
   catch (const std::bad_alloc &)
   {
      std::cerr << "out of memory" << '\n';
      return 1;
   }
}

} // namespace

int run_zkc(int argc, char **argv, HoldPoints holds) { return check_console(run_within_memory(argc, argv, holds)); }

int run_zkc(int argc, char **argv) { return run_zkc(argc, argv, HoldPoints{}); }

} // namespace ZELK
