#pragma once
// The outputs of the per-message layout beyond the seven files, whose names the schema
// gives: each opened as a temporary in the output directory when the compile pass asks
// for it and closed, checked, when the pass is done with it, so that only a few are open
// at once however many messages the schema has. The names are kept for the commit.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/diagnostics.hpp"
#include "common/generation_context.hpp"
#include "driver/output_directory.hpp"
#include "driver/output_files.hpp"

namespace ZELK {

/// The first line of the record of a set; a name a line follows.
extern const char *const set_record_heading;

class LayoutOutputs : public OutputSink
{
public:
   /// In the run's output directory; a failure is reported and counted in diagnostics.
   LayoutOutputs(const Settings &settings, const OutputDirectory &directory, Diagnostics &diagnostics);

   std::ostream &open(const std::string &final_name) override;
   void close(std::ostream &stream) override;

   /// The record of the set (GenerationContext::set_record_name), written as one more output:
   /// the names of the seven files that the run writes and of every output opened so far.
   void write_set_record(const GenerationContext &ctx);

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
   const OutputDirectory &directory_;
   Diagnostics &diagnostics_;
   std::vector<std::string> names_;
   std::vector<Open> open_;
   std::ostream nowhere_{nullptr}; // what an output that cannot be opened is written to
};

} // namespace ZELK
