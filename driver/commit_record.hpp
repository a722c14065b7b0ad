#pragma once
// The record of a commit, ".zkc-commit" in the output directory: written before the
// commit's first rename and removed after its last, it tells the next run into the
// directory what a commit cut short was moving, so that the run can settle it. Its text:
//
//   zkc commit record 1
//   output YN Dorir_types.cpp    for each output moved, whether it and its ".old" existed
//   remove Dorir_session.hpp     for each file removed once every output is in place
//
// The record is zkc's own, and is taken as one only when it is wholly of that form and
// names only files of an output set, by plain name. Whatever else stands under its name (a
// link, a FIFO, a larger file, a cut line, another file's name) is refused whole, with one
// error that names it and what is wrong: nothing is done, and the run fails.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "driver/directory_files.hpp"

namespace ZELK {

/// The record's name in the output directory.
extern const char *const commit_record_name;

/// The most bytes a record may hold: some 20,000 names.
constexpr std::size_t commit_record_bound = std::size_t(1) << 20;

struct CommitEntry
{
   std::string name; // final name in the output directory
   bool existed = false;
   bool backup_existed = false;
};

struct CommitPlan
{
   std::vector<CommitEntry> outputs; // moved into place, in this order
   std::vector<std::string> removed; // removed once all are in place
};

/// The record's text for the plan.
std::string record_text(const CommitPlan &plan);

/// Reads the text of a record of zkc's: the heading line, then one entry a line, each given to
/// read_entry, which returns what is wrong with it or nothing. False, with what is wrong in fault
/// ("line 3 ...", "its last line is cut short", "it is empty"), at the first fault.
[[nodiscard]] bool parse_record_lines(const std::string &text, const char *heading,
                                      const std::function<std::string(const std::string &)> &read_entry,
                                      std::string &fault);

/// The plan that a record's text gives; false, with what is wrong in fault ("line 2 names
/// '../x', which is no file of an output set"), when the text is none of zkc's.
[[nodiscard]] bool parse_record(const std::string &text, CommitPlan &plan, std::string &fault);

enum class RecordRead
{
   absent,  // no record: no commit was cut short
   read,    // the plan of a commit cut short
   refused, // reported: it cannot be read, or is none of zkc's
};

/// The directory's record, read into plan.
RecordRead read_record(DirectoryFiles &files, const std::string &directory_name, CommitPlan &plan);

/// The text of one of zkc's records in the directory (this one, or the record of a set):
/// absent when nothing stands at name; refused, reported, when it cannot be read; else read,
/// with what makes it none of zkc's in fault when it is a link, no regular file, or larger
/// than bound (for the caller's error line).
RecordRead read_record_file(DirectoryFiles &files, const std::string &directory_name, const std::string &name,
                            std::size_t bound, std::string &text, std::string &fault);

/// Writes the record whole under a temporary name and renames it into place; false after
/// the failure is reported, nothing of it left.
[[nodiscard]] bool write_record(DirectoryFiles &files, const std::string &directory_name, const CommitPlan &plan);

/// Removes the record; false after the failure is reported.
[[nodiscard]] bool remove_record(DirectoryFiles &files, const std::string &directory_name);

} // namespace ZELK
