#pragma once
// The names of an output set's files, as zkc writes them: an output's name is a prefix
// (empty, or spelled as an identifier), the output's suffix and an extension ending
// (common/output_names.def); a commit gives it a temporary (".p2"), a backup (".old") and,
// while it moves them, the previous backup set aside (".older"). A row of the table joins
// the names known here as it is added; a suffix holding one '*' stands for every name with
// an identifier's spelling in its place (as a name made per message would).

#include <optional>
#include <string>
#include <vector>

namespace ZELK {

/// The endings of an output X's names in a commit: its temporary X.p2, its backup X.old,
/// and the previous backup set aside, X.older.
extern const char *const temp_suffix;
extern const char *const backup_suffix;
extern const char *const aside_suffix;

struct OutputName
{
   std::string prefix;
   std::string ending; // "", or one of the commit's endings
};

/// The output suffixes and extension endings that names are made of, and the suffixes of
/// names that take no extension ending: the table's by default (the per-message layout's
/// names and the record of its set among them).
struct OutputNameForms
{
   std::vector<std::string> suffixes, extensions, plain;
};
const OutputNameForms &output_name_forms();

/// The parts of name when it is the name of an output or of one of its commit's files;
/// nothing for any other (one with a '/', "..", or of no output's form). A name of two sets'
/// forms (the header of a message named types with -p Dorir, and the types header with -p
/// Dorir_msg) gives the parts of one of them.
std::optional<OutputName> parse_output_name(const std::string &name,
                                            const OutputNameForms &forms = output_name_forms());

/// True when name is the name of an output of the set of prefix (no commit's ending).
bool names_output_of(const std::string &name, const std::string &prefix,
                     const OutputNameForms &forms = output_name_forms());

} // namespace ZELK
