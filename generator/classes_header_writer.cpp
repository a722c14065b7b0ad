/*
 * Writes the C++ message and group classes of a schema into a classes stream, with the matching
 * static data going to a traits stream. write_classes_header_and_traits opens the frame of both
 * files and calls write_message_class for each message, which writes the class body and then hands
 * its repeating groups to write_group_classes, which recurses for groups inside groups. In the
 * per-message layout the larger member functions are only declared in the class and defined in the
 * traits stream; Member hides that choice from the writers. Frames and class bodies are closed by
 * Block objects, so scope decides where closing text lands.
 */
#include <string>

#include "common/diagnostics.hpp"
#include "generator/blocks.hpp"
#include "generator/emit.hpp"
#include "generator/generator.hpp"

namespace ZELK {

namespace {

// The header and trailer sit on the plain MessageBase, while other records derive from Message.
// The constructor's base initializer uses the same function, so the two cannot disagree.
const char *base_class(const MessageSpec &record) { return is_header_or_trailer(record) ? "MessageBase" : "Message"; }

// The fixed parts of the lines written for every class, joined when zkc is compiled.

/// The arguments with which a message or group class hands its statics to its base class.
constexpr JoinedText
   base_arguments(join({"(ctx(), ", CN::msgtype, "(), ", CN::traits, ", ", CN::fieldcnt, ", &", CN::ftha, ")"}));
// Starts at the ampersand because write_accessors puts "static const " and the class name of field
// 35 in front of it, a name known only once the schema is read.
constexpr JoinedText get_msgtype_text(join({"& ", CN::get_msgtype, "() { return ", CN::msgtype, "; }"})),
   get_traits_text(join({"static const FieldTrait *", CN::get_traits, "() { return ", CN::traits, "; };"})),
   get_fieldcnt_text(join({"static const unsigned ", CN::get_fieldcnt, "() { return ", CN::fieldcnt, "; };"}));
// The form for a group without nested groups: its bool is left unnamed because there is nothing to
// insert. The deep form names it and tests it before inserting the nested groups.
constexpr JoinedText shallow_create_group(join({"MessageBase *", CN::create_group,
                                                "(bool) const { return new MessageBase", base_arguments, "; }"})),
   deep_create_group(join({"MessageBase *", CN::create_group, "(bool ", CN::deepctor, ") const"})),
   make_group(join({"MessageBase *", CN::mb, "(new MessageBase", base_arguments, ");"})),
   if_deep(join({"if (", CN::deepctor, ")"})), insert_groups(join({CN::mb, "->", CN::get_groups, "().insert({"})),
   return_group(join({"return ", CN::mb, ";"}));
// compare_fnum is deliberately unfinished: write_nested_group_factory appends the group's number,
// the conditional and the closing brace.
constexpr JoinedText nested_group_factory(join({CN::create_nested_group, "(unsigned short ", CN::fnum, ") const"})),
   compare_fnum(join({"{ return ", CN::fnum, " == "})), switch_fnum(join({"switch(", CN::fnum, ")"}));
constexpr JoinedText process_signature(join({CN::process, "(Router& ", CN::rt, ") const"}));
/// A group class's statics: references to the common traits, or its own.
constexpr JoinedText common_statics[] = {join({"FieldTrait *", CN::traits, ";"}),
                                         join({"FieldTrait_Hash_Array& ", CN::ftha, ";"}),
                                         join({"MsgType& ", CN::msgtype, ";"})},
                     own_statics[] = {join({"FieldTrait ", CN::traits, "[];"}),
                                      join({"FieldTrait_Hash_Array ", CN::ftha, ";"}),
                                      join({"MsgType ", CN::msgtype, ";"})};
// The first two pieces end at the equals sign, and write_group_classes adds the number and the
// rest. The constructor passes the enumerator to GroupBase, so the group's number is spelled only
// once in the class.
constexpr JoinedText group_fieldcnt(join({"static const unsigned ", CN::fieldcnt, " = "})),
   group_fnum(join({"enum { ", CN::fnum_value, " = "})),
   group_constructor(join({"() : GroupBase(", CN::fnum_value, ") {}"}));

const char *kind(const MessageSpec &record) { return record.is_admin ? "admin" : "application"; }

/// "3 fields, 1 grou" with the plural chosen by the count; the caller ends the word.
std::string counts(const MessageSpec &record)
{
   // One field and two groups give "1 field, 2 grou", to which the caller adds "ps." for a message
   // or "ps, " for a group, since the two comments continue differently.
   const int fields(record.fields.count());
   return std::to_string(fields) + (fields == 1 ? " field, " : " fields, ") + std::to_string(record.groups.size()) +
          " grou";
}

// Called only for a record with fields. write_constructor tests the same count before it passes
// these statics to the base class, so the two conditions must stay alike.
void write_message_statics(std::ostream &os, unsigned field_count, const GenerationContext &ctx)
{
   const std::string api("static ZK_" + ctx.namespace_name + "_API const ");
   line(os, ctx.indent(), api, "FieldTrait ", CN::traits, "[];");
   line(os, ctx.indent(), api, "FieldTrait_Hash_Array ", CN::ftha, "; ");
   line(os, ctx.indent(), api, "MsgType ", CN::msgtype, ';');
   // The count is given its value inside the class, unlike the three statics above, which are only
   // declared here.
   line(os, ctx.indent(), api, "unsigned ", CN::fieldcnt, " = ", field_count, ';');
}

// Only the header and trailer get these pointers. They are declared in the order in which
// write_constructor initializes them, which is the order C++ runs member initializers in; keep the
// two lists in step.
void write_framing_members(std::ostream &os, const MessageSpec &record, const GenerationContext &ctx)
{
   if (is_header(record))
   {
      line(os);
      line(os, ctx.indent(), "begin_string *", CN::begin_string, ';');
      line(os, ctx.indent(), "body_length *", CN::body_length, ';');
      line(os, ctx.indent(), "msg_type *", CN::msg_type, ';');
   }
   else if (is_trailer(record))
   {
      line(os);
      line(os, ctx.indent(), "check_sum *", CN::check_sum, ';');
   }
}

/// Where a member function's body goes: in the class (the seven files), or, in the
/// per-message layout, after a declaration in the class, defined in the message's source,
/// where its name is qualified by the class's path.
struct Member
{
   // These are references, so a Member must not outlive the two streams. Both are kept because an
   // out-of-line function needs its declaration in one and its body in the other.
   std::ostream &in_class, &source;
   bool out_of_line;
   std::string path; // the class's qualified name and "::"

   /// The stream of the body, and the indentation the body starts at: the class's members'
   /// (at), or none out of line.
   std::ostream &body() const { return out_of_line ? source : in_class; }
   std::string at(const std::string &in_class_at) const { return out_of_line ? std::string() : in_class_at; }
   /// The class's path before the member's name, out of line.
   const std::string &qualifier() const
   {
      // A static empty string lets both branches yield a reference to a lasting object; a
      // temporary here would leave the caller with a dangling reference.
      static const std::string none;
      return out_of_line ? path : none;
   }
};

// The caller supplies the path with its trailing "::", as "Order::" for a message or
// "Order::NoLegs::" for a group in it, because the writers put the member's name straight after
// it.
Member member_of(std::ostream &classes, std::ostream &source, std::string path, const GenerationContext &ctx)
{
   return Member{classes, source, ctx.settings.per_message, std::move(path)};
}

/// The groups a constructor or create_group inserts, one "{ n, new G }" a line, from at.
void write_group_insertion(std::ostream &os, const MessageSpec &record, const FieldsByNumber &fields,
                           const std::string &at)
{
   for (const auto &group : record.groups)
      line(os, at, "{ ", group.first, ", new ", field_name(fields, group.first), " },");
}

void write_constructor(const Member &member, const MessageSpec &record, const FieldsByNumber &fields,
                       const GenerationContext &ctx)
{
   // Without fields the class declares no statics to hand over, so the base initializer is left
   // out and the base class is default constructed.
   const bool has_fields(record.fields.count() > 0);
   // Decides whether an out-of-line definition names its parameter: only a body that inserts
   // groups reads it, and naming it elsewhere would leave an unused parameter in the generated
   // code.
   const bool uses_deepctor(!is_header_or_trailer(record) && !record.groups.empty());
   std::ostream &os(member.body());
   const std::string at(member.at(ctx.indent()));
   // The explicit keyword and the default argument go on the declaration in the class only, since
   // C++ does not let the definition outside the class repeat them.
   if (member.out_of_line)
   {
      line(member.in_class, ctx.indent(), "explicit ", record.name, "(bool ", CN::deepctor, "=true);");
      line(os);
      put_pieces(os, member.qualifier(), record.name, "(bool", uses_deepctor ? " " : "",
                 uses_deepctor ? name_of(CN::deepctor) : std::string_view(), ')');
   }
   else
      put_pieces(os, at, "explicit ", record.name, "(bool ", CN::deepctor, "=true)");
   // put_pieces leaves the line open here; the branches below end it with a comma or colon, with
   // an empty body, or with a line break before the brace.
   if (has_fields)
      put_pieces(os, " : ", base_class(record), base_arguments);
   // the member initializers of the header and trailer follow the base class, or open the list
   const char *const more_initializers(has_fields ? "," : " :");
   const std::string at1(at + ctx.indent()), at2(at1 + ctx.indent()), at3(at2 + ctx.indent());
   if (is_header(record))
   {
      line(os, more_initializers);
      line(os, at1, CN::begin_string, "(new begin_string(ctx()._beginStr)), ", CN::body_length, "(new body_length), ",
           CN::msg_type, "(new msg_type) { ", CN::add_preamble, "(); }");
   }
   else if (is_trailer(record))
   {
      line(os, more_initializers);
      line(os, at1, CN::check_sum, "(new check_sum) { ", CN::add_preamble, "(); }");
   }
   else if (record.groups.empty())
      line(os, " {}");
   else
   {
      // The generated default is true, so an ordinary construction inserts the nested groups,
      // while passing false leaves that step out.
      line(os);
      line(os, at, '{');
      line(os, at1, "if (", CN::deepctor, ')');
      put_pieces(os, at2, CN::groups, ".insert({");
      // With one group the generated insert receives a single number and pointer pair, as
      // "_groups.insert({78, new NoAllocs });". With several it receives a braced list of such
      // pairs, which is why the entries then carry their own braces.
      if (record.groups.size() == 1)
         line(os, record.groups.begin()->first, ", new ", record.groups.begin()->second.name, " });");
      else
      {
         line(os);
         write_group_insertion(os, record, fields, at3);
         line(os, at2, "});");
      }
      line(os, at, '}');
   }
}

// The generated function downcasts the router and calls it with the message, so the overload for
// this message type is picked at compile time. The static_cast is unchecked: the router passed in
// must really be the generated router class, and that class must be fully defined where the body
// is compiled.
void write_process(const Member &member, const GenerationContext &ctx)
{
   if (member.out_of_line)
      line(member.in_class, ctx.indent(), "bool ", process_signature, ';');
   std::ostream &os(member.body());
   line(os, member.at(ctx.indent()), "bool ", member.qualifier(), process_signature, " { return (static_cast<",
        ctx.settings.prefix, "_Router&>(", CN::rt, "))(this); }");
}

// Takes no Member because these one-line functions stay in the class in both layouts.
void write_accessors(std::ostream &os, const std::string &prefix, const std::string &msgtype_name)
{
   line(os, prefix, "static const ", msgtype_name, get_msgtype_text);
   line(os, prefix, get_traits_text);
   line(os, prefix, get_fieldcnt_text);
}

/// The create_group member of a group class whose definition is given, its members at at.
void write_create_group(const Member &member, const MessageSpec &definition, const std::string &in_class_at,
                        const GenerationContext &ctx)
{
   std::ostream &os(member.body());
   const std::string at(member.at(in_class_at));
   if (member.out_of_line)
   {
      line(member.in_class, in_class_at, deep_create_group, ';');
      line(os);
   }
   // The out-of-line definition may drop the parameter name that the declaration gave, as only the
   // parameter types must match.
   if (definition.groups.empty())
   {
      if (member.out_of_line)
         line(os, "MessageBase *", member.qualifier(), CN::create_group, "(bool) const { return new MessageBase",
              base_arguments, "; }");
      else
         line(os, at, shallow_create_group);
      return;
   }
   if (member.out_of_line)
      line(os, "MessageBase *", member.qualifier(), CN::create_group, "(bool ", CN::deepctor, ") const");
   else
      line(os, at, deep_create_group);
   // The generated body builds a MessageBase from the group's statics, inserts the nested groups
   // when deepctor is set, and returns the pointer; the lines below follow that order.
   line(os, at, '{');
   line(os, at, ctx.indent(), make_group);
   line(os, at, ctx.indent(), if_deep);
   put_pieces(os, at, ctx.indent(2), insert_groups);
   if (definition.groups.size() == 1)
      line(os, definition.groups.begin()->first, ", new ", definition.groups.begin()->second.name, " });");
   else
   {
      line(os);
      for (const auto &group : definition.groups)
         line(os, at, ctx.indent(3), "{ ", group.first, ", new ", group.second.name, " },");
      line(os, at, ctx.indent(2), "});");
   }
   line(os, at, ctx.indent(), return_group);
   line(os, at, '}');
}

/// create_nested_group of a record with groups, its members at indentation depth.
void write_nested_group_factory(const Member &member, const MessageSpec &record, const FieldsByNumber &fields,
                                unsigned depth, const GenerationContext &ctx)
{
   // Callers need not check first: a record without groups gets neither a declaration nor a
   // definition.
   if (record.groups.empty())
      return;
   std::ostream &os(member.body());
   const std::string at(member.at(ctx.indent(depth)));
   if (member.out_of_line)
   {
      line(member.in_class, ctx.indent(depth), "GroupBase *", nested_group_factory, ';');
      line(os);
   }
   line(os, at, "GroupBase *", member.qualifier(), nested_group_factory);
   // For a single group 78 named NoAllocs the body becomes "{ return fnum == 78 ? new NoAllocs :
   // nullptr; }". Several groups get a switch instead, and in both forms a number that is not one
   // of the record's groups yields nullptr.
   if (record.groups.size() == 1)
   {
      const unsigned group(record.groups.begin()->first);
      line(os, at, ctx.indent(), compare_fnum, group, " ? new ", field_name(fields, group), " : nullptr; }");
      return;
   }
   line(os, at, '{');
   line(os, at, ctx.indent(), switch_fnum);
   line(os, at, ctx.indent(), '{');
   for (const auto &group : record.groups)
      line(os, at, ctx.indent(), "case ", group.first, ": return new ", field_name(fields, group.first), ';');
   line(os, at, ctx.indent(), "default: return nullptr;");
   line(os, at, ctx.indent(), '}');
   line(os, at, '}');
}

} // namespace

BlockStack open_classes_header(std::ostream &os, const GenerationContext &ctx)
{
   BlockStack frame(open_context_declarations(os, ctx, ctx.name(GenerationContext::classes_hpp)));
   // Pushed last, so it ends first and the empty line comes before the closing namespaces and
   // guard. The returned frame must be kept while classes are written; dropping it closes the file
   // at once.
   frame.push(empty_line_at_end(os));
   return frame;
}

BlockStack open_context_declarations(std::ostream &os, const GenerationContext &ctx, const std::string &file_name)
{
   const std::string &ns(ctx.namespace_name);
   BlockStack frame;
   frame.push(header_start(os, ctx, file_name, true));
   write_export_macros(os, ns);
   frame.push(engine_namespace(os));
   line(os);
   line(os, "extern \"C\"");
   {
      // The Block needs a name and its own scope: an unnamed temporary would write the closing
      // brace before the declaration. C linkage gives the function a plain symbol, such as
      // FUZZ_ctx for the namespace FUZZ.
      const Block linkage(brace_block(os));
      line(os, ctx.indent(), "ZK_", ns, "_API const ZKMetaCntx& ", ns, "_ctx();");
   }
   line(os);
   frame.push(named_namespace(os, ns));
   line(os);
   line(os, fixed_text(cs_divider));
   line(os, "using ", ctx.settings.prefix, "_BaseMsgEntry = MsgTable;");
   line(os, "/// Compiler generated metadata object, accessed through this function.");
   line(os, "ZK_", ns, "_API const ZKMetaCntx& ctx();");
   line(os, "class ", ctx.settings.prefix, "_Router;");
   line(os);
   line(os, fixed_text(cs_divider));
   return frame;
}

void write_classes_header_and_traits(std::ostream &classes, std::ostream &traits, const SchemaModel &model,
                                     const GenerationContext &ctx, Diagnostics &diagnostics)
{
   // Both frames must live until the loop is done, since their destructors write the closing text
   // of the two files.
   const BlockStack classes_frame(open_classes_header(classes, ctx)),
      traits_frame(open_traits_source(traits, model, ctx));
   for (const auto &[key, message] : model.messages)
      write_message_class(classes, traits, key, message, model, ctx, diagnostics);
}

void write_message_class(std::ostream &classes, std::ostream &traits, const std::string &key,
                         const MessageSpec &message, const SchemaModel &model, const GenerationContext &ctx,
                         Diagnostics &diagnostics)
{
   const int field_count(message.fields.count());
   const std::size_t group_count(message.groups.size());

   put_pieces(classes, "/// ", comment(message.name), " (", comment(key), "), ", kind(message), ", ", counts(message),
              group_count == 1 ? "p." : "ps.");
   if (!message.comment.empty())
      put_pieces(classes, ' ', comment(message.comment));
   put_pieces(classes, '\n');
   line(classes, "class ", message.name, " : public ", base_class(message));
   {
      // The inner scope makes the body end, and so write its closing brace, before the divider
      // that follows the class.
      const Block body(class_body(classes));
      if (field_count > 0)
         write_message_statics(classes, field_count, ctx);

      // In the per-message layout this same stream later receives the member definitions, so the
      // traits come ahead of the constructor and the other functions there.
      write_message_traits(traits, model.fields, key, message, ctx);

      write_framing_members(classes, message, ctx);
      line(classes);
      line(classes, "public:");
      const Member member(member_of(classes, traits, message.name + "::", ctx));
      write_constructor(member, message, model.fields, ctx);
      line(classes, ctx.indent(), '~', message.name, "() = default;");
      if (!is_header_or_trailer(message))
      {
         write_process(member, ctx);
         if (message.is_admin)
            line(classes, ctx.indent(), "bool ", CN::is_admin, "() const { return true; }");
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
      write_nested_group_factory(member, message, model.fields, 1, ctx);
      // Top-level groups start at depth 1 with an empty outer path, because the message itself is
      // the parent and its name is added from there.
      write_group_classes(classes, traits, message, model.fields, 1, msgtype_name, model.shared_groups, std::string(),
                          ctx, diagnostics);
   }
   line(classes);
   line(classes, fixed_text(cs_divider));
}

void write_group_classes(std::ostream &classes, std::ostream &traits, const MessageSpec &parent,
                         const FieldsByNumber &fields, unsigned depth, const std::string &msgtype_name,
                         const SharedGroups &shared, std::string outer_path, const GenerationContext &ctx,
                         Diagnostics &diagnostics)
{
   // outer_path names the classes around parent but not parent itself. For a group NoLegs in Order
   // it is empty; for a group nested in NoLegs it is "Order", and the parent's name is then added
   // to give "Order::NoLegs::".
   const std::string at(ctx.indent(depth)), inner(ctx.indent(depth + 1));
   const std::string qualifier(outer_path.empty() ? outer_path : outer_path + "::");
   for (const auto &entry : parent.groups)
   {
      const unsigned group(entry.first);
      const std::string &name(field_name(fields, group));
      line(traits, fixed_text(cs_divider));
      // The number alone does not settle the definition, so the lookup also takes the hash of this
      // use of the group.
      const SharedDefinition found(find_shared_definition(shared, group, entry.second.hash));
      if (!found.definition) // loading shares every group it adds: nothing to write
      {
         error_at(diagnostics, entry.second.place,
                  "group '" + name + "' (" + std::to_string(group) + ") has no definition to write (internal error)");
         // Skips this group and what is nested in it, after reporting the error; its siblings are
         // still written.
         continue;
      }
      write_group_traits(traits, fields, found, group, parent, outer_path, ctx);

      const MessageSpec &definition(*found.definition);
      // A common group declares references and a pointer to shared data, while a unique one
      // declares its own array and objects. The rest of the class is written the same way for
      // both.
      const bool common(is_common(definition));
      const std::string api("static ZK_" + ctx.namespace_name + "_API const ");
      line(classes);
      line(classes, at, "/// ", comment(definition.name), " (", group, "), ", kind(definition), ", ",
           counts(definition), definition.groups.size() == 1 ? "p, " : "ps, ",
           common ? "shares static data" : "is unique", ", hash: 0x", lower_hex(definition.hash));
      line(classes, at, "// ", comment(qualifier + parent.name + "::" + name));
      line(classes, at, "class ", name, " : public GroupBase // depth: ", depth);
      // Lives for one pass of the loop, so nested classes written by the recursion below land
      // inside this body before its closing brace.
      const Block body(class_body(classes, at));
      for (const JoinedText &member : common ? common_statics : own_statics)
         line(classes, inner, api, member);
      line(classes, inner, group_fieldcnt, definition.fields.count(), ';');
      line(classes);
      line(classes, at, "public:");
      line(classes, inner, group_fnum, group, " };");
      line(classes);
      line(classes, inner, name, group_constructor);
      line(classes, inner, '~', name, "() = default;");
      const Member member(member_of(classes, traits, qualifier + parent.name + "::" + name + "::", ctx));
      write_create_group(member, definition, inner, ctx);
      line(classes);
      write_accessors(classes, inner, msgtype_name);
      if (!definition.groups.empty())
      {
         line(classes);
         write_nested_group_factory(member, definition, fields, depth + 1, ctx);
         // The shared definition becomes the parent, so the nested qualifiers use its name, which
         // has to match the class name written above. The recursion ends at definitions without
         // groups.
         write_group_classes(classes, traits, definition, fields, depth + 1, msgtype_name, shared,
                             qualifier + parent.name, ctx, diagnostics);
      }
   }
}

} // namespace ZELK
