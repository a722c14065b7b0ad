/*
 * Turns the flattened schema tree into the generated sources in one pass. compile_schema fills a
 * single SchemaModel in stages, fields first and then components and messages, since each stage
 * reads what earlier ones stored. Names are checked and indexes assigned next, and only then do
 * the writers read the model. Failures are reported through the run's diagnostics, not through the
 * return value.
 */
#include "generator/generator.hpp"
#include "model/loaders.hpp"

namespace ZELK {

namespace {

/// Field names to numbers; when two fields share a name the lower number wins.
void index_field_names(SchemaModel &model)
{
   // emplace leaves an existing entry alone, so the walk's ascending number order decides which
   // duplicate stays.
   for (const auto &entry : model.fields)
      model.numbers_by_name.emplace(entry.second.name, entry.first);
}

void write_outputs(const SchemaModel &model, GenerationContext &ctx, const ConstantNames &constants,
                   Diagnostics &diagnostics)
{
   using Out = GenerationContext;
   write_router_header(ctx.out(Out::router_hpp), model.messages, ctx);
   write_classes_header_and_traits(ctx.out(Out::classes_hpp), ctx.out(Out::traits_cpp), model, ctx, diagnostics);
   write_classes_source(ctx.out(Out::classes_cpp), model, ctx);
   if (!ctx.settings.classes.empty())
      write_session_header(ctx.out(Out::session_hpp), model.messages, ctx);
   write_types_files(ctx.out(Out::types_hpp), ctx.out(Out::types_cpp), model.fields, ctx, constants);
}

} // namespace

void number_realms(FieldsByNumber &fields, const Settings &settings, Diagnostics &diagnostics)
{
   uint32_t index(0);
   for (auto &[number, field] : fields)
   {
      if (!is_emitted(field, settings) || !field.realm)
         continue;
      // Advances only for emitted fields with a realm, so indexes have no gaps: if fields 4, 5 and
      // 8 are emitted and 5 has no realm, 4 gets 0 and 8 gets 1.
      field.realm_index = index++;
      std::string type;
      if (!settings.norealm && FieldTrait::get_type_string(field.field_type, type).empty())
         error_in_schema(diagnostics, "unknown FieldTrait::type in realm '" + field.name + "'");
   }
}

int compile_schema(Run &run, const XmlElement &root, GenerationContext &ctx)
{
   SchemaModel model;

   model.loaded_fields = load_fields(run, root, model.fields);
   // Any error counted so far, even one from before this call, ends the pass before a writer runs.
   if (model.loaded_fields == 0 || run.diagnostics.errors != 0)
      return 0;
   report_field_statistics(*run.reports, model, run.settings);

   index_field_names(model);
   root.find("fix/components/component", model.component_elements);
   build_components_by_name(model.component_elements, model.components);

   // Needs the name index and components built above.
   model.loaded_messages = load_messages(run, root, model.messages, model.numbers_by_name, model.fields,
                                         model.components, model.shared_groups);
   if (model.loaded_messages == 0)
      return 0;
   report_message_statistics(*run.reports, model, run.settings);
   // Settled before any output, because the types writers take these names as given.
   const ConstantNames constants(check_name_clashes(model, ctx, run.diagnostics));
   if (run.settings.per_message)
      check_message_file_names(model.messages, ctx, run.diagnostics);

   renumber_positions(model.messages, model.shared_groups);
   number_variants(model.shared_groups);
   number_realms(model.fields, run.settings, run.diagnostics);
   if (run.settings.per_message)
      write_per_message_layout(model, ctx, constants, run.diagnostics);
   else
      write_outputs(model, ctx, constants, run.diagnostics);
   report_unused_fields(*run.reports, model.fields, run.settings);
   return 0;
}

} // namespace ZELK
