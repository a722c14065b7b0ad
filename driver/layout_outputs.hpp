#pragma once
// The outputs of the per-message layout beyond the seven files, whose names the schema
// gives: each opened as a temporary in the output directory when the compile pass asks
// for it and closed, checked, when the pass is done with it, so that only a few are open
// at once however many messages the schema has. The names are kept for the commit, with
// those of the set before the run, from its record, so that the commit removes the files
// of that set that this run does not write.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/diagnostics.hpp"
#include "common/generation_context.hpp"
#include "driver/output_directory.hpp"
#include "driver/output_files.hpp"

namespace ZELK {

class LayoutOutputs : public OutputSink
{
public:
   /// In the run's output directory; a failure is reported and counted in diagnostics.
   LayoutOutputs(const Settings &settings, OutputDirectory &directory, Diagnostics &diagnostics);

   std::ostream &open(const std::string &final_name) override;
   void close(std::ostream &stream) override;

   /// Reads the record of the set before this run (GenerationContext::set_record_name), if
   /// any; false when it is refused (reported).
   bool read_previous_set(const GenerationContext &ctx);
   /// The names of the set this run writes: the seven files' (the session header with a role)
   /// and those of every output opened so far.
   std::vector<std::string> set_of(const GenerationContext &ctx) const;
   /// The record of the set, written as one more output of it.
   void write_set_record(const GenerationContext &ctx);
   /// The files of the previous set that the set named does not hold, each with its backup and
   /// temporary: the commit removes them once the set is in place.
   std::vector<std::string> stale_files(const std::vector<std::string> &set) const;

   /// The final names of the outputs opened, in the order they were.
   const std::vector<std::string> &names() const { return names_; }
   /// Removes every temporary made (unless -k); false when one is there and cannot be removed.
   bool discard() const;

private:
   struct Open
   {
      std::string path;
      std::unique_ptr<OutputFileStream> stream;
   };

   const Settings &settings_;
   OutputDirectory &directory_;
   Diagnostics &diagnostics_;
   std::vector<std::string> names_;
   std::vector<std::string> previous_; // the previous set's names, from its record
   std::vector<Open> open_;
   std::ostream nowhere_{nullptr}; // what an output that cannot be opened is written to
};

} // namespace ZELK
