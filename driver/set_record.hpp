#pragma once
// The record of an output set, <prefix>.zkc-set in the output directory: the names of the
// files of the set, one a line after its heading. The per-message layout (-m), whose names
// the schema gives, writes it as one more output of its set; the next run with the prefix,
// of either layout, reads it to remove, with its commit, the files of the set before that it
// does not write again (the header of a message that left the schema), so that no stale file
// remains to be compiled and no file is ever removed by a pattern of names.
//
// The record is zkc's own and is taken as one only when it is wholly of its form and names
// only files of an output set of its prefix, by plain name; anything else under its name is
// refused whole, with one error that names it and what is wrong, and the run fails.

#include <string>
#include <vector>

#include "driver/commit_record.hpp"
#include "driver/directory_files.hpp"

namespace ZELK {

/// The most bytes a record may hold: some 20,000 names.
constexpr std::size_t set_record_bound = std::size_t(1) << 20;

/// The record's text for the names (in any order; written sorted).
std::string set_record_text(std::vector<std::string> names);

/// The names a record's text gives for prefix; false, with what is wrong in fault ("line 3
/// names 'x', which is no file of the set"), when the text is none of zkc's.
bool parse_set_record(const std::string &text, const std::string &prefix, std::vector<std::string> &names,
                      std::string &fault);

/// The previous set's names from the record of that name in the directory: absent when there
/// is none (the previous set, if any, is the seven files'), refused (reported) when it cannot
/// be read or is none of zkc's.
RecordRead read_set_record(DirectoryFiles &files, const std::string &directory_name, const std::string &record_name,
                           const std::string &prefix, std::vector<std::string> &names);

} // namespace ZELK
