/*
 * Gives out streams onto temporary files and keeps the names behind them, from which it works out
 * the run's file set and the stale files of the previous one. A caller opens, writes and then
 * closes each stream; a failure there is counted in the diagnostics, not returned. The set's
 * record lists only names known when it is written, so it must come after the other outputs.
 */
#include "driver/layout_outputs.hpp"

#include <algorithm>

#include "common/interruption.hpp"
#include "driver/output_name.hpp"
#include "driver/set_record.hpp"

namespace ZELK {

LayoutOutputs::LayoutOutputs(const Settings &settings, OutputDirectory &directory, Diagnostics &diagnostics)
   : settings_(settings), directory_(directory), diagnostics_(diagnostics)
{
   // With badbit set, writes do nothing, so a caller of open can go on writing after a failure.
   nowhere_.setstate(std::ios::badbit);
}

std::ostream &LayoutOutputs::open(const std::string &final_name)
{
   // as for the seven files: only regular files are replaced, and never an input
   const std::vector<std::string> replaced{final_name, final_name + backup_suffix};
   std::vector<std::string> written(replaced);
   for (const char *ending : {temp_suffix, aside_suffix})
      written.push_back(final_name + ending);
   if (!only_regular_files(directory_, replaced) || !input_apart_from(settings_.input_path, directory_, written) ||
       (!settings_.fixt.empty() && !settings_.second && !input_apart_from(settings_.fixt, directory_, written)))
   {
      errors_written(diagnostics_);
      return nowhere_;
   }
   // Noted before the file is created, so discard covers this name even if creation fails.
   names_.push_back(final_name);
   Open output;
   const std::string temp(final_name + temp_suffix);
   // Registered before creation, so an interruption between the two steps leaves no temporary
   // behind.
   remove_on_interruption(directory_.descriptor(), temp);
   output.stream = open_in_directory(directory_, temp, output.path);
   if (!output.stream)
   {
      errors_written(diagnostics_);
      return nowhere_;
   }
   open_.push_back(std::move(output));
   directory_.holds().at("temporary created " + final_name);
   return *open_.back().stream;
}

void LayoutOutputs::close(std::ostream &stream)
{
   const auto found(std::find_if(open_.begin(), open_.end(),
                                 [&stream](const Open &output) { return output.stream.get() == &stream; }));
   // The failure was already counted in open, so it is not counted again here.
   if (found == open_.end())
      return; // nowhere_
   if (!close_checked(*found->stream, found->path))
      errors_written(diagnostics_);
   // This destroys the stream: the reference that open returned must not be used afterwards.
   open_.erase(found);
}

bool LayoutOutputs::read_previous_set(const GenerationContext &ctx)
{
   if (!directory_.is_open())
      return true; // nothing to read: the run says why when it makes its first file there
   const std::string record(ctx.set_record_name());
   const RecordRead found(
      read_set_record(directory_.files(), directory_.name(), record, ctx.settings.prefix, previous_));
   if (found == RecordRead::read)
      previous_.push_back(record); // a part of its set, which a seven files' run leaves
   // An absent record is no failure: previous_ then gains no record name and the run goes on.
   return found != RecordRead::refused;
}

std::vector<std::string> LayoutOutputs::set_of(const GenerationContext &ctx) const
{
   std::vector<std::string> set;
   for (int i = 0; i < GenerationContext::count; ++i)
      if (i != GenerationContext::session_hpp || !ctx.settings.classes.empty())
         set.push_back(ctx.outputs[i].final_name);
   set.insert(set.end(), names_.begin(), names_.end());
   return set;
}

// The set is taken before open adds the record's own name, so the record does not list itself;
// read_previous_set adds that name back.
void LayoutOutputs::write_set_record(const GenerationContext &ctx)
{
   const std::vector<std::string> set(set_of(ctx));
   std::ostream &os(open(ctx.set_record_name()));
   os << set_record_text(set);
   close(os);
}

// Each previous name missing from set gives three entries, whether or not such files exist: its
// temporary, itself and its backup.
std::vector<std::string> LayoutOutputs::stale_files(const std::vector<std::string> &set) const
{
   std::vector<std::string> stale;
   for (const std::string &name : previous_)
      if (std::find(set.begin(), set.end(), name) == set.end())
         for (const char *ending : {temp_suffix, "", backup_suffix})
            stale.push_back(name + ending);
   return stale;
}

bool LayoutOutputs::discard() const
{
   bool discarded = true;
   if (!settings_.keep)
      for (const std::string &name : names_)
         discarded = remove_file(directory_, name + temp_suffix) && discarded;
   return discarded;
}

} // namespace ZELK
