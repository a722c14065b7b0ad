// The per-message layout (-m): one header per message holding its class and its group
// classes, the classes header as their umbrella, and the message sources (traits and
// member function bodies) in a fixed number of chunks, so that a source includes only the
// messages it uses and a build compiles the chunks side by side. The common group traits
// are defined once, in the traits source; the types, router and session headers, the types
// source and the classes source are the seven files' own (the message table, of constants
// that need every class whole, is made where the umbrella of the headers is read).

#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/diagnostics.hpp"
#include "generator/blocks.hpp"
#include "generator/emit.hpp"
#include "generator/generator.hpp"

namespace ZELK {

namespace {

/// An output of the sink, closed when this ends.
class SinkOutput
{
public:
   SinkOutput(OutputSink &sink, const std::string &name) : sink_(sink), os_(sink.open(name)) {}
   ~SinkOutput() { sink_.close(os_); }
   SinkOutput(const SinkOutput &) = delete;
   SinkOutput &operator=(const SinkOutput &) = delete;
   std::ostream &stream() { return os_; }

private:
   OutputSink &sink_;
   std::ostream &os_;
};

/// The messages of each chunk, in key order; chunk n at index n - 1.
using Chunks = std::vector<std::vector<const MessagesByType::value_type *>>;

Chunks chunks_of(const MessagesByType &messages)
{
   Chunks chunks(GenerationContext::chunk_count);
   for (const auto &entry : messages)
      chunks[chunk_of(entry.second.name) - 1].push_back(&entry);
   return chunks;
}

/// A common definition that a group class refers to, by its group's number and variant.
using CommonVariants = std::set<std::pair<unsigned, unsigned>>;

void collect_common_variants(const MessageSpec &parent, const SharedGroups &shared, CommonVariants &variants)
{
   for (const auto &[group, occurrence] : parent.groups)
   {
      const SharedDefinition found(find_shared_definition(shared, group, occurrence.hash));
      if (!found.definition)
         continue;
      if (is_common(*found.definition))
         variants.emplace(group, found.variant);
      collect_common_variants(*found.definition, shared, variants);
   }
}

/// The common traits that the chunk's group classes refer to, declared: the traits source defines them.
void write_common_declarations(std::ostream &os, const CommonVariants &variants, const FieldsByNumber &fields)
{
   if (variants.empty())
      return;
   line(os, "// Common group traits, defined in the traits source");
   for (const auto &[group, variant] : variants)
   {
      const std::string name(common_traits_name(field_name(fields, group), variant));
      line(os, "extern const FieldTrait ", name, CN::traits, "[];");
      line(os, "extern const FieldTrait_Hash_Array ", name, CN::ftha, ';');
      line(os, "extern const MsgType ", name, CN::msgtype, ';');
   }
}

void write_context_header(OutputSink &sink, const GenerationContext &ctx)
{
   SinkOutput header(sink, ctx.context_header_name());
   const BlockStack frame(open_context_declarations(header.stream(), ctx, ctx.context_header_name()));
}

/// The classes header: every message header, so that a source written for the seven files
/// finds every class where it did.
void write_umbrella_header(std::ostream &os, const MessagesByType &messages, const GenerationContext &ctx)
{
   const Block guard(header_start(os, ctx, ctx.name(GenerationContext::classes_hpp), true));
   std::vector<std::string> headers{ctx.context_header_name()};
   for (const auto &entry : messages)
      headers.push_back(ctx.message_header_name(entry.second.name));
   write_includes(os, headers);
   line(os);
}

/// One message's header, whole, its class's sources written into the chunk as it goes.
void write_message_header(OutputSink &sink, std::ostream &chunk, const std::string &key, const MessageSpec &message,
                          const SchemaModel &model, const GenerationContext &ctx, Diagnostics &diagnostics)
{
   const std::string name(ctx.message_header_name(message.name));
   SinkOutput header(sink, name);
   std::ostream &os(header.stream());
   const Block guard(header_start(os, ctx, name, true));
   write_includes(os, {ctx.name(GenerationContext::types_hpp), ctx.context_header_name()});
   line(os);
   const Block engine(engine_namespace(os)), schema(named_namespace(os, ctx.namespace_name));
   line(os);
   line(os, fixed_text(cs_divider));
   const Block end(empty_line_at_end(os));
   write_message_class(os, chunk, key, message, model, ctx, diagnostics);
}

/// Chunk n: the sources of its messages, and their headers as it goes. A chunk that holds no
/// message is its preamble alone.
void write_chunk(OutputSink &sink, unsigned n, const std::vector<const MessagesByType::value_type *> &messages,
                 const SchemaModel &model, const GenerationContext &ctx, Diagnostics &diagnostics)
{
   const std::string name(ctx.chunk_name(n));
   SinkOutput chunk(sink, name);
   std::ostream &os(chunk.stream());
   if (messages.empty())
   {
      write_file_preamble(os, ctx, name, false, true);
      line(os, "// No message of the schema is in this chunk.");
      return;
   }
   std::vector<std::string> includes{ctx.name(GenerationContext::types_hpp), ctx.name(GenerationContext::router_hpp),
                                     ctx.context_header_name()};
   CommonVariants variants;
   for (const auto *entry : messages)
   {
      includes.push_back(ctx.message_header_name(entry->second.name));
      collect_common_variants(entry->second, model.shared_groups, variants);
   }
   write_source_start(os, ctx, name, includes);
   const Block engine(engine_namespace(os)), schema(named_namespace(os, ctx.namespace_name));
   line(os);
   write_common_declarations(os, variants, model.fields);
   const Block end(empty_line_at_end(os));
   for (const auto *entry : messages)
      write_message_header(sink, os, entry->first, entry->second, model, ctx, diagnostics);
   line(os, fixed_text(cs_divider));
}

/// The traits source of the layout: the common group traits, for the chunks.
void write_common_traits_source(std::ostream &os, const SchemaModel &model, const GenerationContext &ctx)
{
   write_source_start(os, ctx, GenerationContext::traits_cpp, {GenerationContext::types_hpp});
   const Block engine(engine_namespace(os)), schema(named_namespace(os, ctx.namespace_name));
   line(os);
   line(os, fixed_text(cs_divider));
   if (ctx.settings.noshared)
   {
      line(os, "//");
      line(os, "// Shared groups disabled (--noshared). Static traits are now exposed.");
      line(os, "//");
   }
   else
   {
      line(os, "// Common group traits");
      write_common_group_traits(os, model.fields, model.shared_groups, ctx);
   }
   line(os);
}

/// A file name as a file system that ignores letter case sees it.
std::string folded(std::string name)
{
   for (char &c : name)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
   return name;
}

} // namespace

unsigned chunk_of(const std::string &message_name)
{
   // FNV-1a: the same on every platform and in every run
   uint32_t hash(2166136261u);
   for (const char c : message_name)
      hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
   return hash % GenerationContext::chunk_count + 1;
}

void check_message_file_names(const MessagesByType &messages, const GenerationContext &ctx, Diagnostics &diagnostics)
{
   std::map<std::string, std::pair<const std::string *, const MessageSpec *>> by_folded_name;
   for (const auto &[key, message] : messages)
   {
      const std::string file(ctx.message_header_name(message.name));
      const auto [earlier, added] = by_folded_name.emplace(folded(file), std::make_pair(&key, &message));
      if (added || earlier->second.second->name == message.name)
         continue; // one name twice is reported already
      const MessageSpec &other(*earlier->second.second);
      error_at(diagnostics, message.place,
               "message '" + message.name + "' (" + key + ") and message '" + other.name + "' (" +
                  *earlier->second.first + ") would be written to '" + file + "' and '" +
                  ctx.message_header_name(other.name) + "', one file where letter case is not told apart (-m)");
   }
}

void write_per_message_layout(const SchemaModel &model, GenerationContext &ctx, const ConstantNames &constants,
                              Diagnostics &diagnostics)
{
   using Out = GenerationContext;
   OutputSink &sink(*ctx.sink);
   write_router_header(ctx.out(Out::router_hpp), model.messages, ctx);
   write_umbrella_header(ctx.out(Out::classes_hpp), model.messages, ctx);
   write_context_header(sink, ctx);
   const Chunks chunks(chunks_of(model.messages));
   for (unsigned n = 1; n <= chunks.size(); ++n)
      write_chunk(sink, n, chunks[n - 1], model, ctx, diagnostics);
   write_common_traits_source(ctx.out(Out::traits_cpp), model, ctx);
   write_classes_source(ctx.out(Out::classes_cpp), model, ctx);
   if (!ctx.settings.classes.empty())
      write_session_header(ctx.out(Out::session_hpp), model.messages, ctx);
   write_types_files(ctx.out(Out::types_hpp), ctx.out(Out::types_cpp), model.fields, ctx, constants);
}

} // namespace ZELK
