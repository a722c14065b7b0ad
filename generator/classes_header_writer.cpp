#include <iostream>

#include "generator/emit.hpp"
#include "generator/generator.hpp"

namespace ZELK {

namespace {

const char *base_class(const MessageSpec &record) { return is_header_or_trailer(record) ? "MessageBase" : "Message"; }

const char *kind(const MessageSpec &record) { return record.is_admin ? "admin" : "application"; }

/// "3 fields, 1 grou" with the plural chosen by the count; the caller ends the word.
std::string counts(const MessageSpec &record)
{
   const int fields(record.fields.count());
   return std::to_string(fields) + (fields == 1 ? " field, " : " fields, ") + std::to_string(record.groups.size()) +
          " grou";
}

void write_message_statics(std::ostream &os, unsigned field_count, const GenerationContext &ctx)
{
   const std::string api("static ZK_" + ctx.namespace_name + "_API const ");
   line(os, ctx.indent(), api, "FieldTrait _traits[];");
   line(os, ctx.indent(), api, "FieldTrait_Hash_Array _ftha; ");
   line(os, ctx.indent(), api, "MsgType _msgtype;");
   line(os, ctx.indent(), api, "unsigned _fieldcnt = ", field_count, ";");
}

void write_framing_members(std::ostream &os, const MessageSpec &record, const GenerationContext &ctx)
{
   if (is_header(record))
   {
      line(os);
      line(os, ctx.indent(), "begin_string *_begin_string;");
      line(os, ctx.indent(), "body_length *_body_length;");
      line(os, ctx.indent(), "msg_type *_msg_type;");
   }
   else if (is_trailer(record))
   {
      line(os);
      line(os, ctx.indent(), "check_sum *_check_sum;");
   }
}

void write_constructor(std::ostream &os, const MessageSpec &record, const FieldsByNumber &fields,
                       const GenerationContext &ctx)
{
   const bool has_fields(record.fields.count() > 0);
   os << ctx.indent() << "explicit " << record.name << "(bool deepctor=true)";
   if (has_fields)
      os << " : " << base_class(record) << "(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha)";
   // the member initializers of the header and trailer follow the base class, or open the list
   const char *const more_initializers(has_fields ? "," : " :");
   if (is_header(record))
   {
      line(os, more_initializers);
      line(os, ctx.indent(2),
           "_begin_string(new begin_string(ctx()._beginStr)), _body_length(new body_length), "
           "_msg_type(new msg_type) { add_preamble(); }");
   }
   else if (is_trailer(record))
   {
      line(os, more_initializers);
      line(os, ctx.indent(2), "_check_sum(new check_sum) { add_preamble(); }");
   }
   else if (record.groups.empty())
      line(os, " {}");
   else
   {
      line(os);
      line(os, ctx.indent(), '{');
      line(os, ctx.indent(2), "if (deepctor)");
      os << ctx.indent(3) << "_groups.insert({";
      if (record.groups.size() == 1)
         line(os, record.groups.begin()->first, ", new ", record.groups.begin()->second.name, " });");
      else
      {
         line(os);
         for (const auto &group : record.groups)
            line(os, ctx.indent(4), "{ ", group.first, ", new ", field_name(fields, group.first), " },");
         line(os, ctx.indent(3), "});");
      }
      line(os, ctx.indent(), '}');
   }
}

void write_accessors(std::ostream &os, const std::string &prefix, const std::string &msgtype_name)
{
   line(os, prefix, "static const ", msgtype_name, "& get_msgtype() { return _msgtype; }");
   line(os, prefix, "static const FieldTrait *get_traits() { return _traits; };");
   line(os, prefix, "static const unsigned get_fieldcnt() { return _fieldcnt; };");
}

/// The create_group member of a group class whose definition is s, at prefix Q.
void write_create_group(std::ostream &os, const MessageSpec &definition, const std::string &at,
                        const GenerationContext &ctx)
{
   const char *const make("MessageBase(ctx(), _msgtype(), _traits, _fieldcnt, &_ftha)");
   if (definition.groups.empty())
   {
      line(os, at, "MessageBase *create_group(bool) const { return new ", make, "; }");
      return;
   }
   line(os, at, "MessageBase *create_group(bool deepctor) const");
   line(os, at, '{');
   line(os, at, ctx.indent(), "MessageBase *mb(new ", make, ");");
   line(os, at, ctx.indent(), "if (deepctor)");
   os << at << ctx.indent(2) << "mb->get_groups().insert({";
   if (definition.groups.size() == 1)
      line(os, definition.groups.begin()->first, ", new ", definition.groups.begin()->second.name, " });");
   else
   {
      line(os);
      for (const auto &group : definition.groups)
         line(os, at, ctx.indent(3), "{ ", group.first, ", new ", group.second.name, " },");
      line(os, at, ctx.indent(2), "});");
   }
   line(os, at, ctx.indent(), "return mb;");
   line(os, at, '}');
}

} // namespace

void write_classes_header_opening(std::ostream &os, const GenerationContext &ctx)
{
   const std::string &ns(ctx.namespace_name);
   write_header_start(os, ctx, ctx.name(GenerationContext::classes_hpp), true);
   write_export_macros(os, ns);
   line(os, fixed_text(cs_start_namespace));
   line(os);
   line(os, "extern \"C\"");
   line(os, '{');
   line(os, ctx.indent(), "ZK_", ns, "_API const ZKMetaCntx& ", ns, "_ctx();");
   line(os, '}');
   line(os);
   line(os, "namespace ", ns, " {");
   line(os);
   line(os, fixed_text(cs_divider));
   line(os, "using ", ctx.settings.prefix, "_BaseMsgEntry = MsgTable;");
   line(os, "/// Compiler generated metadata object, accessed through this function.");
   line(os, "ZK_", ns, "_API const ZKMetaCntx& ctx();");
   line(os, "class ", ctx.settings.prefix, "_Router;");
   line(os);
   line(os, fixed_text(cs_divider));
}

void write_message_class(std::ostream &classes, std::ostream &traits, const std::string &key,
                         const MessageSpec &message, const SchemaModel &model, const GenerationContext &ctx)
{
   const int field_count(message.fields.count());
   const std::size_t group_count(message.groups.size());

   classes << "/// " << comment(message.name) << " (" << comment(key) << "), " << kind(message) << ", "
           << counts(message) << (group_count == 1 ? "p." : "ps.");
   if (!message.comment.empty())
      classes << ' ' << comment(message.comment);
   classes << '\n';
   line(classes, "class ", message.name, " : public ", base_class(message));
   line(classes, '{');
   if (field_count > 0)
      write_message_statics(classes, field_count, ctx);

   write_message_traits(traits, model.fields, key, message, ctx);

   write_framing_members(classes, message, ctx);
   line(classes);
   line(classes, "public:");
   write_constructor(classes, message, model.fields, ctx);
   line(classes, ctx.indent(), '~', message.name, "() = default;");
   if (!is_header_or_trailer(message))
   {
      line(classes, ctx.indent(), "bool process(Router& rt) const { return (static_cast<", ctx.settings.prefix,
           "_Router&>(rt))(this); }");
      if (message.is_admin)
         line(classes, ctx.indent(), "bool is_admin() const { return true; }");
   }
   line(classes);
   const std::string &msgtype_name(field_name(model.fields, 35));
   write_accessors(classes, ctx.indent(), msgtype_name);
   if (is_header(message))
   {
      line(classes);
      line(classes, fixed_text(cs_header_preamble));
   }
   else if (is_trailer(message))
   {
      line(classes);
      line(classes, fixed_text(cs_trailer_preamble));
   }
   write_nested_group_factory(classes, message, model.fields, 1, ctx);
   write_group_classes(classes, traits, message, model.fields, 1, msgtype_name, model.shared_groups, std::string(),
                       ctx);
   line(classes, "};");
   line(classes);
   line(classes, fixed_text(cs_divider));
}

void write_nested_group_factory(std::ostream &os, const MessageSpec &record, const FieldsByNumber &fields,
                                unsigned depth, const GenerationContext &ctx)
{
   if (record.groups.empty())
      return;
   const std::string at(ctx.indent(depth));
   line(os, at, "GroupBase *create_nested_group(unsigned short fnum) const");
   if (record.groups.size() == 1)
   {
      const unsigned group(record.groups.begin()->first);
      line(os, at, ctx.indent(), "{ return fnum == ", group, " ? new ", field_name(fields, group), " : nullptr; }");
      return;
   }
   line(os, at, '{');
   line(os, at, ctx.indent(), "switch(fnum)");
   line(os, at, ctx.indent(), '{');
   for (const auto &group : record.groups)
      line(os, at, ctx.indent(), "case ", group.first, ": return new ", field_name(fields, group.first), ';');
   line(os, at, ctx.indent(), "default: return nullptr;");
   line(os, at, ctx.indent(), '}');
   line(os, at, '}');
}

void write_group_classes(std::ostream &classes, std::ostream &traits, const MessageSpec &parent,
                         const FieldsByNumber &fields, unsigned depth, const std::string &msgtype_name,
                         const SharedGroups &shared, std::string outer_path, const GenerationContext &ctx)
{
   const std::string at(ctx.indent(depth)), inner(ctx.indent(depth + 1));
   const std::string qualifier(outer_path.empty() ? outer_path : outer_path + "::");
   for (const auto &entry : parent.groups)
   {
      const unsigned group(entry.first);
      const std::string &name(field_name(fields, group));
      line(traits, fixed_text(cs_divider));
      const SharedDefinition found(find_shared_definition(shared, group, entry.second.hash));
      if (!found.definition)
      {
         std::cout << group << " not found\n";
         continue;
      }
      write_group_traits(traits, fields, found, group, parent, outer_path, ctx);

      const MessageSpec &definition(*found.definition);
      const bool common(is_common(definition));
      const std::string api("static ZK_" + ctx.namespace_name + "_API const ");
      line(classes);
      line(classes, at, "/// ", comment(definition.name), " (", group, "), ", kind(definition), ", ",
           counts(definition), definition.groups.size() == 1 ? "p, " : "ps, ",
           common ? "shares static data" : "is unique", ", hash: 0x", lower_hex(definition.hash));
      line(classes, at, "// ", comment(qualifier + parent.name + "::" + name));
      line(classes, at, "class ", name, " : public GroupBase // depth: ", depth);
      line(classes, at, '{');
      if (common)
      {
         line(classes, inner, api, "FieldTrait *_traits;");
         line(classes, inner, api, "FieldTrait_Hash_Array& _ftha;");
         line(classes, inner, api, "MsgType& _msgtype;");
      }
      else
      {
         line(classes, inner, api, "FieldTrait _traits[];");
         line(classes, inner, api, "FieldTrait_Hash_Array _ftha;");
         line(classes, inner, api, "MsgType _msgtype;");
      }
      line(classes, inner, "static const unsigned _fieldcnt = ", definition.fields.count(), ';');
      line(classes);
      line(classes, at, "public:");
      line(classes, inner, "enum { _fnum = ", group, " };");
      line(classes);
      line(classes, inner, name, "() : GroupBase(_fnum) {}");
      line(classes, inner, '~', name, "() = default;");
      write_create_group(classes, definition, inner, ctx);
      line(classes);
      write_accessors(classes, inner, msgtype_name);
      if (!definition.groups.empty())
      {
         line(classes);
         write_nested_group_factory(classes, definition, fields, depth + 1, ctx);
         write_group_classes(classes, traits, definition, fields, depth + 1, msgtype_name, shared,
                             qualifier + parent.name, ctx);
      }
      line(classes, at, "};");
   }
}

void write_classes_header_closing(std::ostream &os, const GenerationContext &ctx)
{
   line(os);
   line(os, "} // namespace ", ctx.namespace_name);
   line(os, fixed_text(cs_end_namespace));
   write_header_end(os, ctx.name(GenerationContext::classes_hpp));
}

} // namespace ZELK
