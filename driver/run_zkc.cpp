// The pass pipeline: options, the first pass, the checks, the outputs, the totals.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <unistd.h>

#include <getopt.h>
#include <sys/stat.h>

#include "driver/custom_fields.hpp"
#include "driver/driver.hpp"
#include "driver/interruption.hpp"
#include "driver/options.hpp"
#include "driver/output_files.hpp"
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
/// the expansion bound has kept in proportion to the input, is read whole.
Tree read_xml(const std::string &path, std::uint64_t max_bytes = XmlReader::max_input_bytes)
{
   errno = 0;
   return Tree(XmlElement::Factory(path, std::cerr, max_bytes));
}

/// The tree that reading the first pass file back gives: the one the first pass built
/// while writing it, when that is provably the same, else the file read back. Either
/// way the file is opened for reading, so that a file that cannot be read fails alike.
Tree flattened_tree(XmlTreeBuilder &built, const std::string &path)
{
   if (!built.exact())
      return read_xml(path, UINT64_MAX);
   errno = 0;
   const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
   if (fd < 0)
      return nullptr;
   ::close(fd);
   return built.take_root();
}

/// The reader has printed each error; this says where they were.
int report_reader_errors(const XmlElement &root, const std::string &base_name)
{
   const int count = root.GetErrorCount();
   std::cerr << count << " error" << (count == 1 ? " " : "s ") << "found in '" << base_name << "'\n";
   return 1;
}

/// "Error reading file '" + path + "'", then what follows (if anything) and the errno part.
int cannot_read(const std::string &path, const std::string &then = std::string())
{
   std::cerr << "Error reading file '" << path << "'" << then << errno_text(errno) << '\n';
   return 1;
}

/// The size of the file in bytes; 0 when it cannot be told.
std::uint64_t file_size(const std::string &path)
{
   struct stat st;
   return stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

void print_totals()
{
   if (error_count != 0)
      std::cerr << error_count << " error" << (error_count == 1 ? "." : "s.") << '\n';
   if (warning_count != 0)
      std::cerr << warning_count << " warning" << (warning_count == 1 ? "." : "s.") << '\n';
}

/// Input path, base names and the session role; run_continues or the exit status.
int take_arguments(int argc, char **argv)
{
   if (optind >= argc)
   {
      std::cerr << "no input xml file specified" << '\n';
      write_usage(std::cerr);
      return 1;
   }
   settings.input_path = argv[optind];
   settings.base_name = base_name_of_path(settings.input_path);
   if (!settings.fixt.empty())
      settings.fixt_base_name = base_name_of_path(settings.fixt);
   if (!settings.classes.empty() && settings.classes != "server" && settings.classes != "client")
   {
      std::cerr << "Error: " << settings.classes
                << " not a valid role for class generation. Choose 'server' or 'client'." << '\n';
      write_usage(std::cerr);
      return 1;
   }
   return run_continues;
}

/// Both passes: the schema (and the transport schema) flattened into base name +
/// ".p1", which is read back as the flattened tree.
int run_first_pass(const DriverOptions &options, Trees &trees)
{
   std::cout << "expanding " << settings.base_name << ' ' << std::flush;
   if (!options.retain)
      remove_on_interruption(path_in_directory(settings.odir, settings.base_name + ".p1"));
   auto p1 = open_in_directory(settings.odir, settings.base_name + ".p1", settings.first_pass_path);
   if (!p1)
   {
      std::cout.flush();
      std::cerr << '\n' << "Error opening: " << settings.odir << "/" << settings.base_name << errno_text(errno) << '\n';
      return 1;
   }
   trees.input = read_xml(settings.input_path);
   if (!trees.input)
      return cannot_read(settings.input_path, " (" + settings.first_pass_path + ")");
   if (trees.input->GetErrorCount() > 0)
      return report_reader_errors(*trees.input, settings.base_name);
   int lines = trees.input->GetLineTotal();
   if (!settings.fixt.empty())
   {
      trees.fixt = read_xml(settings.fixt);
      if (!trees.fixt)
         return cannot_read(settings.fixt);
      if (trees.fixt->GetErrorCount() > 0)
         return report_reader_errors(*trees.fixt, settings.fixt_base_name);
      lines += trees.fixt->GetLineTotal();
   }
   std::cout << lines << " => " << std::flush;
   XmlTreeBuilder built;
   const std::uint64_t input_size(file_size(settings.input_path) + (trees.fixt ? file_size(settings.fixt) : 0));
   const int flattened(trees.fixt ? write_flattened_schema_with_transport(*trees.fixt, *trees.input, *p1,
                                                                          options.nounique, &built, input_size)
                                  : write_flattened_schema(*trees.input, *p1, &built, input_size));
   if (flattened != 0)
   {
      // stopped by the expansion bound: the partial file goes, whatever retain says
      p1->close();
      std::remove(settings.first_pass_path.c_str());
      std::cout << '\n';
      print_totals();
      return 1;
   }
   if (!close_checked(*p1, settings.first_pass_path))
      return 1;
   trees.flattened = flattened_tree(built, settings.first_pass_path);
   if (!trees.flattened)
      return cannot_read(settings.first_pass_path);
   // the flattened tree holds copies of all it needs: the input trees go now, so
   // that the compile pass reuses their memory
   trees.input.reset();
   trees.fixt.reset();
   std::cout << trees.flattened->GetLineTotal() << " lines" << '\n';
   if (!options.retain)
      std::remove(settings.first_pass_path.c_str());
   return run_continues;
}

int read_schema(const DriverOptions &options, Trees &trees)
{
   if (!options.second)
      return run_first_pass(options, trees);
   trees.flattened = read_xml(settings.input_path);
   if (!trees.flattened)
      return cannot_read(settings.input_path);
   return run_continues;
}

int check_before_compiling(const DriverOptions &options, const XmlElement &flattened, GenerationContext &ctx)
{
   if (flattened.GetErrorCount() > 0)
      return report_reader_errors(flattened, settings.base_name);
   if (options.dump)
   {
      std::cout << flattened;
      return 0;
   }
   ctx.prefix = settings.prefix;
   if (detect_version(flattened, ctx) < 0)
      return 1;
   if (ctx.begin_string.compare(0, 4, "FIX.") == 0 && ctx.version >= 5000)
   {
      std::cerr << "Error: " << ctx.begin_string << " requires an additional FIXT schema specification." << '\n';
      return 1;
   }
   return run_continues;
}

/// The seven temporaries, opened in the output directory; their full paths into paths.
bool open_outputs(GenerationContext &ctx, std::string (&paths)[GenerationContext::count])
{
   for (int i = 0; i < GenerationContext::count; ++i)
   {
      OutputFile &output = ctx.outputs[i];
      output.final_name = settings.prefix + output_suffixes[i] + extension_endings[settings.extension];
      output.temp_name = output.final_name + ".p2";
      remove_on_interruption(path_in_directory(settings.odir, output.temp_name));
      output.stream = open_in_directory(settings.odir, output.temp_name, paths[i]);
      if (!output.stream)
      {
         if (!directory_exists(settings.odir))
            std::cerr << "Error opening file '" << paths[i] << "'" << errno_text(errno) << '\n';
         return false;
      }
   }
   return true;
}

/// Closes all seven streams; each failure is reported and counted as an error.
bool close_outputs(GenerationContext &ctx, const std::string (&paths)[GenerationContext::count])
{
   bool all_written = true;
   for (int i = 0; i < GenerationContext::count; ++i)
   {
      if (!close_checked(ctx.outputs[i].stream, paths[i]))
      {
         ++error_count;
         all_written = false;
      }
   }
   return all_written;
}

void discard_outputs(const GenerationContext &ctx, const DriverOptions &options)
{
   if (options.keep)
      return;
   for (const OutputFile &output : ctx.outputs)
      discard_output(settings.odir, output.temp_name);
}

/// False when any output could not be committed. An interruption meanwhile waits until
/// all seven are done, so that the outputs are never part old and part new; it then ends
/// the run (and removes any temporary that could not be renamed).
bool commit_outputs(const GenerationContext &ctx)
{
   InterruptionsHeld held;
   bool all_committed = true;
   for (const OutputFile &output : ctx.outputs)
      if (!commit_output(settings.odir, output.temp_name, output.final_name,
                         ctx.outputs[GenerationContext::session_hpp].final_name))
         all_committed = false;
   return all_committed;
}

int compile_and_commit(const DriverOptions &options, XmlElement &flattened, GenerationContext &ctx,
                       const std::string (&paths)[GenerationContext::count])
{
   if (error_count != 0)
   {
      // the first pass found errors: nothing to compile
      close_outputs(ctx, paths);
      discard_outputs(ctx, options);
      return 1;
   }
   std::cout << "compiling " << settings.base_name << '\n';
   if (!settings.xfields.empty())
      inject_custom_fields(flattened, settings.xfields);
   int status = compile_schema(flattened, ctx);
   const bool all_written = close_outputs(ctx, paths);
   if (error_count != 0 && !settings.ignore)
   {
      discard_outputs(ctx, options);
      return 1;
   }
   if (!commit_outputs(ctx) || !all_written)
      status = 1;
   return status;
}

} // namespace

int run_zkc(int argc, char **argv)
{
   GenerationContext ctx;
   DriverOptions options;
   int status = parse_options(argc, argv, ctx, options);
   if (status != run_continues)
      return status;
   build_indent();
   if ((status = take_arguments(argc, argv)) != run_continues)
      return status;

   // an interruption removes the run's temporaries; the lock goes with the process
   handle_interruptions();
   InterruptionRemovals removals;
   // concurrent runs into one directory take turns, from the first pass file to the last commit
   DirectoryLock lock(settings.odir);
   Trees trees;
   if ((status = read_schema(options, trees)) != run_continues)
      return status;
   if ((status = check_before_compiling(options, *trees.flattened, ctx)) != run_continues)
      return status;
   std::string paths[GenerationContext::count];
   if (!open_outputs(ctx, paths))
      return 1;
   status = compile_and_commit(options, *trees.flattened, ctx, paths);
   print_totals();
   return status;
}

} // namespace ZELK
