#include "driver/layout_outputs.hpp"

#include <algorithm>

#include "common/interruption.hpp"
#include "driver/commit_record.hpp"

namespace ZELK {

const char *const set_record_heading = "zkc output set 1";

LayoutOutputs::LayoutOutputs(const Settings &settings, const OutputDirectory &directory, Diagnostics &diagnostics)
   : settings_(settings), directory_(directory), diagnostics_(diagnostics)
{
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
   names_.push_back(final_name);
   Open output;
   const std::string temp(final_name + temp_suffix);
   remove_on_interruption(directory_.descriptor(), temp);
   output.stream = open_in_directory(directory_, temp, output.path);
   if (!output.stream)
   {
      errors_written(diagnostics_);
      return nowhere_;
   }
   open_.push_back(std::move(output));
   return *open_.back().stream;
}

void LayoutOutputs::close(std::ostream &stream)
{
   const auto found(std::find_if(open_.begin(), open_.end(),
                                 [&stream](const Open &output) { return output.stream.get() == &stream; }));
   if (found == open_.end())
      return; // nowhere_
   if (!close_checked(*found->stream, found->path))
      errors_written(diagnostics_);
   open_.erase(found);
}

void LayoutOutputs::write_set_record(const GenerationContext &ctx)
{
   std::vector<std::string> set(names_);
   for (int i = 0; i < GenerationContext::count; ++i)
      if (i != GenerationContext::session_hpp || !ctx.settings.classes.empty())
         set.push_back(ctx.outputs[i].final_name);
   std::sort(set.begin(), set.end());
   std::ostream &os(open(ctx.set_record_name()));
   os << set_record_heading << '\n';
   for (const std::string &name : set)
      os << name << '\n';
   close(os);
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
