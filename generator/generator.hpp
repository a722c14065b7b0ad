#pragma once
// The code generator: the compile pass and the writers of the seven files.
// Writers only write to the streams they are handed.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/generation_context.hpp"
#include "common/run.hpp"
#include "generator/blocks.hpp"
#include "model/model.hpp"

namespace ZELK {

/// Loads the model from the flattened root and writes the seven open streams of
/// the context; always returns 0 (the outcome shows in the run's error count).
int compile_schema(Run &run, const XmlElement &root, GenerationContext &ctx);

// ---- compile pass (compile_schema.cpp, group_sharing.cpp) ------------------------------

/// Messages renumbered 1, 2, 3 ... in position order; so are the records nested
/// in every shared definition's groups (the definitions themselves are not).
void renumber_positions(MessagesByType &messages, SharedGroups &shared);

/// Gives every definition its variant index, so that lookups need not count.
void number_variants(SharedGroups &shared);

/// Gives each emitted field with a realm its index in the realm base table (0, 1, 2 ...
/// in field number order); a realm of a type without C++ values is an error.
void number_realms(FieldsByNumber &fields, const Settings &settings, Diagnostics &diagnostics);

struct SharedDefinition
{
   const MessageSpec *definition = nullptr; // null when not found
   unsigned variant = 0;                    // 1-based rank by ascending hash
};
SharedDefinition find_shared_definition(const SharedGroups &shared, unsigned group, uint32_t hash);

/// A definition used by more than one group occurrence.
inline bool is_common(const MessageSpec &definition) { return definition.share_count > 1; }

/// The name of a common definition's traits: its group's name, 'V' and its variant.
inline std::string common_traits_name(const std::string &group, unsigned variant)
{
   return group + 'V' + std::to_string(variant);
}

/// The header and trailer records, which are no messages of their own.
inline bool is_header(const MessageSpec &record) { return record.name == "header"; }
inline bool is_trailer(const MessageSpec &record) { return record.name == "trailer"; }
inline bool is_header_or_trailer(const MessageSpec &record) { return is_header(record) || is_trailer(record); }

// ---- generated-file conventions (conventions.cpp) --------------------------------------

enum comp_str
{
   cs_generated_by,
   cs_start_namespace,
   cs_end_namespace,
   cs_start_anon_namespace,
   cs_end_anon_namespace,
   cs_divider,
   cs_copyright,
   cs_copyright2,
   cs_generated_includes,
   cs_header_preamble,
   cs_trailer_preamble,
};
const std::string &fixed_text(comp_str which);

void write_file_preamble(std::ostream &os, const GenerationContext &ctx, const std::string &file_name, bool is_header,
                         bool with_creation_time);
std::string guard_macro(const std::string &file_name);
void write_export_macros(std::ostream &os, const std::string &ns);
void write_engine_includes(std::ostream &os, const GenerationContext &ctx);
/// A header's preamble and its include guard, which closes when the block ends.
Block header_start(std::ostream &os, const GenerationContext &ctx, const std::string &file_name,
                   bool with_creation_time);
/// A source's preamble, the standard and engine includes, the includes of the
/// generated headers named, and the separator line.
void write_source_start(std::ostream &os, const GenerationContext &ctx, GenerationContext::Output source,
                        std::initializer_list<GenerationContext::Output> includes);
void write_source_start(std::ostream &os, const GenerationContext &ctx, const std::string &source,
                        const std::vector<std::string> &includes);
/// One "#include" line for each generated header named.
void write_includes(std::ostream &os, const std::vector<std::string> &headers);
/// The name of a field, or an empty text for an unknown number.
const std::string &field_name(const FieldsByNumber &fields, unsigned number);

// ---- names (name_clashes.cpp) ----------------------------------------------------------

/// The value constant suffixes of each emitted field with a realm, by field number.
using ConstantNames = std::map<unsigned, std::vector<std::string>>;

/// Every name that the generated code would declare twice or that would hide a
/// name it uses: an error for each; a value constant whose name is taken is
/// renamed, with a warning. Returns the constant names for the types files.
ConstantNames check_name_clashes(const SchemaModel &model, const GenerationContext &ctx, Diagnostics &diagnostics);

// ---- types files (types_writer.cpp) ----------------------------------------------------

/// Both types files, whole, with the constant names given; the realms numbered already.
void write_types_files(std::ostream &header, std::ostream &source, const FieldsByNumber &fields,
                       const GenerationContext &ctx, const ConstantNames &constants);
/// The same, each field's constants named by value_constant_suffixes alone.
void write_types_files(std::ostream &header, std::ostream &source, const FieldsByNumber &fields,
                       const GenerationContext &ctx, Diagnostics &diagnostics);
/// A field is written when used, or always with -f.
bool is_emitted(const FieldSpec &field, const Settings &settings);

// ---- traits source (traits_writer.cpp) -------------------------------------------------

/// The traits source up to the traits of the first class (the common group traits among
/// them); the rest of its frame closes when the stack ends.
BlockStack open_traits_source(std::ostream &os, const SchemaModel &model, const GenerationContext &ctx);
void write_traits_table(std::ostream &os, const FieldsByNumber &fields, const MessageSpec &definition,
                        const std::string &name, const std::string &qualifier, const GenerationContext &ctx);
void write_common_group_traits(std::ostream &os, const FieldsByNumber &fields, const SharedGroups &shared,
                               const GenerationContext &ctx);
void write_message_traits(std::ostream &os, const FieldsByNumber &fields, const std::string &key,
                          const MessageSpec &message, const GenerationContext &ctx);
/// One group occurrence's traits: pointers to a common definition, or its own table.
void write_group_traits(std::ostream &os, const FieldsByNumber &fields, const SharedDefinition &shared, unsigned group,
                        const MessageSpec &parent, const std::string &outer_path, const GenerationContext &ctx);

// ---- classes header (classes_header_writer.cpp) ----------------------------------------

/// The classes header and the traits source, whole: each class's traits are written as
/// the class is. A group without a shared definition (which loading never leaves) is an
/// error, and its class is left out.
void write_classes_header_and_traits(std::ostream &classes, std::ostream &traits, const SchemaModel &model,
                                     const GenerationContext &ctx, Diagnostics &diagnostics);
/// The classes header up to the first class; the rest of its frame closes when the stack ends.
BlockStack open_classes_header(std::ostream &os, const GenerationContext &ctx);
/// What the classes declare before their first: the export macro, the context accessors
/// and the router's name, in a header of that name up to the schema namespace's separator.
BlockStack open_context_declarations(std::ostream &os, const GenerationContext &ctx, const std::string &file_name);
/// One message's class, with its traits written to the traits stream in between.
void write_message_class(std::ostream &classes, std::ostream &traits, const std::string &key,
                         const MessageSpec &message, const SchemaModel &model, const GenerationContext &ctx,
                         Diagnostics &diagnostics);
void write_group_classes(std::ostream &classes, std::ostream &traits, const MessageSpec &parent,
                         const FieldsByNumber &fields, unsigned depth, const std::string &msgtype_name,
                         const SharedGroups &shared, std::string outer_path, const GenerationContext &ctx,
                         Diagnostics &diagnostics);

// ---- the per-message layout (per_message_layout.cpp) -----------------------------------

/// The chunk (1 to GenerationContext::chunk_count) of the message sources that holds a
/// message: by its name alone, so that a message keeps its chunk whatever else the schema holds.
unsigned chunk_of(const std::string &message_name);

/// Messages whose headers' names would be one file's on a file system that ignores letter case.
void check_message_file_names(const MessagesByType &messages, const GenerationContext &ctx, Diagnostics &diagnostics);

/// Every output of the per-message layout (-m): the seven files' (the classes header the umbrella
/// of the message headers, the traits source the common group traits) into the context's
/// streams, the context header, the message headers and the chunks through its sink. The classes
/// source is the seven files': its message table, made of constants, reads every class.
void write_per_message_layout(const SchemaModel &model, GenerationContext &ctx, const ConstantNames &constants,
                              Diagnostics &diagnostics);

// ---- classes source (classes_source_writer.cpp) ----------------------------------------

void write_classes_source(std::ostream &os, const SchemaModel &model, const GenerationContext &ctx);

// ---- router header (router_writer.cpp) -------------------------------------------------

void write_router_header(std::ostream &os, const MessagesByType &messages, const GenerationContext &ctx);
/// The router class alone.
void write_router_class(std::ostream &os, const MessagesByType &messages, const GenerationContext &ctx);

// ---- session header (session_writer.cpp) -----------------------------------------------

void write_session_header(std::ostream &os, const MessagesByType &messages, const GenerationContext &ctx);

// ---- reports on standard output (reports.cpp) ------------------------------------------

void report_field_statistics(std::ostream &os, const SchemaModel &model, const Settings &settings);
void report_message_statistics(std::ostream &os, const SchemaModel &model, const Settings &settings);
void report_unused_fields(std::ostream &os, const FieldsByNumber &fields, const Settings &settings);
} // namespace ZELK
