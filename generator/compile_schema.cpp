#include <iostream>

#include "generator/generator.hpp"
#include "model/loaders.hpp"

namespace ZELK {

namespace {

/// Field names to numbers; when two fields share a name the lower number wins.
void index_field_names(SchemaModel &model)
{
   for (const auto &entry : model.fields)
      model.numbers_by_name.emplace(entry.second.name, entry.first);
}

void write_outputs(SchemaModel &model, GenerationContext &ctx, const ConstantNames &constants, Diagnostics &diagnostics)
{
   using Out = GenerationContext;
   std::ostream &traits(ctx.out(Out::traits_cpp)), &classes(ctx.out(Out::classes_hpp));

   write_router_opening(ctx.out(Out::router_hpp), ctx);
   write_classes_header_opening(classes, ctx);
   write_classes_source_opening(ctx.out(Out::classes_cpp), ctx);
   write_traits_opening(traits, model, ctx);
   for (const auto &entry : model.messages)
      write_message_class(classes, traits, entry.first, entry.second, model, ctx);
   write_classes_source_middle(ctx.out(Out::classes_cpp), model, ctx);
   write_router_class(ctx.out(Out::router_hpp), model.messages, ctx); // ends with the router closing
   write_classes_header_closing(classes, ctx);
   write_traits_closing(traits, ctx);
   write_classes_source_closing(ctx.out(Out::classes_cpp), ctx);
   if (!ctx.settings.classes.empty())
      write_session_header(ctx.out(Out::session_hpp), model.messages, ctx);
   write_types_files(ctx.out(Out::types_hpp), ctx.out(Out::types_cpp), model.fields, ctx, constants, diagnostics);
}

} // namespace

int compile_schema(Run &run, const XmlElement &root, GenerationContext &ctx)
{
   SchemaModel model;

   model.loaded_fields = load_fields(run, root, model.fields);
   if (model.loaded_fields == 0 || run.diagnostics.errors != 0)
      return 0;
   report_field_statistics(std::cout, model, run.settings);

   index_field_names(model);
   root.find("fix/components/component", model.component_elements);
   build_components_by_name(model.component_elements, model.components);

   model.loaded_messages = load_messages(run, root, model.messages, model.numbers_by_name, model.fields,
                                         model.components, model.shared_groups);
   if (model.loaded_messages == 0)
      return 0;
   report_message_statistics(std::cout, model, run.settings);
   const ConstantNames constants(check_name_clashes(model, ctx, run.diagnostics));

   renumber_positions(model.messages, model.shared_groups);
   number_variants(model.shared_groups);
   write_outputs(model, ctx, constants, run.diagnostics);
   report_unused_fields(std::cout, model.fields, run.settings);
   return 0;
}

} // namespace ZELK
