// Names that the generated code would declare twice, or that would hide a name it
// uses, are found here before anything is written: an error for each, or, for a
// value constant, a new name and a warning.
//
// The schema namespace holds the field types, the value constants and counts, the
// message, header and trailer classes, the router, the table types, the metadata
// accessor and the tables; the types source adds its realm arrays, the traits
// source the common group traits. Unqualified, the generated code also names the
// engine's types there. Each class holds its members and its group classes.

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "common/attributes.hpp"
#include "common/diagnostics.hpp"
#include "generator/class_names.hpp"
#include "generator/constant_names.hpp"
#include "generator/generator.hpp"
#include "model/type_tables.hpp"

namespace ZELK {

namespace {

/// Where a name of the schema namespace is met: in the types header, which every
/// other file includes first (field types, value constants, value counts); only by
/// the types header's names (the types source's realm table, engine names that the
/// types source and the classes use after the field types); beside the classes
/// (classes, the router, the tables and traits of the other sources, engine names
/// used there); or only by the names of the classes (the export macro, which the
/// classes header defines after the field types; the types the router names).
enum class Seen
{
   everywhere,
   by_types_header,
   beside_classes,
   by_classes
};

bool meet(Seen a, Seen b)
{
   if (a == Seen::by_classes || b == Seen::by_classes)
      return a == Seen::beside_classes || b == Seen::beside_classes;
   return a == Seen::everywhere || b == Seen::everywhere || a == b;
}

/// Engine names that field types hide from every later use: the types source,
/// the classes and the sources beside them use them, or the types header does
/// after its last field.
const char *const engine_names_hidden_by_fields[] = {"FieldTable",
                                                     "RealmBase",
                                                     "FieldTrait",
                                                     "Type2Type",
                                                     "MsgTable",
                                                     "ZKMetaCntx",
                                                     "FieldTrait_Hash_Array",
                                                     "MsgType",
                                                     "Message",
                                                     "MessageBase",
                                                     "GroupBase",
                                                     "Router",
                                                     "begin_string",
                                                     "body_length",
                                                     "msg_type",
                                                     "check_sum",
                                                     "Common_BeginString",
                                                     "Common_BodyLength",
                                                     "Common_MsgType",
                                                     "Common_CheckSum"};

/// Engine names that message classes hide from the classes after them and the
/// sources that use them.
const char *const engine_names_hidden_by_messages[] = {"ZKMetaCntx",
                                                       "FieldTrait",
                                                       "FieldTrait_Hash_Array",
                                                       "MsgType",
                                                       "Message",
                                                       "MessageBase",
                                                       "GroupBase",
                                                       "Router",
                                                       "Type2Type",
                                                       "begin_string",
                                                       "body_length",
                                                       "msg_type",
                                                       "check_sum",
                                                       "Common_BeginString",
                                                       "Common_BodyLength",
                                                       "Common_MsgType",
                                                       "Common_CheckSum"};

/// The engine's other types (and the value classes): the router names each
/// message class as "class M", which finds the engine's type of that name first.
const char *const engine_types_named_by_the_router[] = {"Field",     "BaseField",       "FieldTable", "MsgTable",
                                                        "RealmBase", "RealmValueClass", "Groups",     "zkString",
                                                        "fp_type",   "Session",         "SessionID",  "Persister",
                                                        "Logger"};

/// Engine names that only the field types themselves use: a field of such a name
/// hides it only from the fields written after it.
bool hides_from_later_fields(const std::string &name, unsigned number, const FieldsByNumber &fields,
                             const Settings &settings)
{
   const bool field_template(name == "Field"), count_type(name == "size_t");
   bool value_class(false);
   for (const auto &entry : TypeClassTable)
      value_class = value_class || entry.second.first == name;
   if (!field_template && !count_type && !value_class)
      return false;
   for (auto later(fields.lower_bound(number)); later != fields.end(); ++later)
   {
      const FieldSpec &field(later->second);
      if (!is_emitted(field, settings))
         continue;
      if (count_type && field.realm) // its own value count comes after its type
         return true;
      if (later->first == number)
         continue;
      const auto type(TypeClassTable.find(field.field_type));
      if (field_template || (value_class && type != TypeClassTable.end() && type->second.first == name))
         return true;
   }
   return false;
}

/// Types of the C library that the standard headers of the generated sources
/// declare in the global namespace, where the router's "class M" finds them too.
const char *const c_library_types[] = {"size_t",    "ptrdiff_t",    "max_align_t", "FILE",      "fpos_t",   "div_t",
                                       "ldiv_t",    "lldiv_t",      "tm",          "time_t",    "clock_t",  "timespec",
                                       "mbstate_t", "wint_t",       "wctype_t",    "wctrans_t", "lconv",    "jmp_buf",
                                       "va_list",   "sig_atomic_t", "int8_t",      "int16_t",   "int32_t",  "int64_t",
                                       "uint8_t",   "uint16_t",     "uint32_t",    "uint64_t",  "intptr_t", "uintptr_t",
                                       "intmax_t",  "uintmax_t",    "ssize_t",     "off_t",     "pid_t",    "pthread_t",
                                       "locale_t"};

/// Macros of the generated code and of the standard headers it includes.
const char *const macro_names[] = {"ZELK_MAGIC_NUM", "errno", "NULL", "EOF", "EDOM", "ERANGE", "EILSEQ"};

std::string field_text(const std::string &name, unsigned number)
{
   return "field '" + name + "' (" + std::to_string(number) + ")";
}

std::string record_text(const std::string &key, const MessageSpec &record)
{
   if (key == "header" && is_header(record))
      return "the header";
   if (key == "trailer" && is_trailer(record))
      return "the trailer";
   return "message '" + record.name + "' (" + key + ")";
}

/// What declares a name of the schema namespace. Most names clash with nothing, so
/// the description is built only for a clash; a fixed name keeps its text.
struct Owner
{
   enum Kind
   {
      described,     // description
      field_type,    // field *name, number
      value_count,   // of field *name, number
      constant,      // the declared name, of field *name, number
      common_traits, // the declared name, of group *name, number
      message        // key *name, record
   };
   Kind kind = described;
   std::string description;
   const std::string *name = nullptr;
   unsigned number = 0;
   const MessageSpec *record = nullptr;
};

Owner described(std::string text)
{
   Owner owner;
   owner.description = std::move(text);
   return owner;
}

Owner owned(Owner::Kind kind, const std::string &name, unsigned number, const MessageSpec *record = nullptr)
{
   Owner owner;
   owner.kind = kind;
   owner.name = &name;
   owner.number = number;
   owner.record = record;
   return owner;
}

/// The owner's description for a diagnostic, declared naming what it declares.
std::string text_of(const Owner &owner, const std::string &declared)
{
   switch (owner.kind)
   {
   case Owner::field_type: return field_text(*owner.name, owner.number);
   case Owner::value_count: return "the value count of " + field_text(*owner.name, owner.number);
   case Owner::constant: return "the constant '" + declared + "' of " + field_text(*owner.name, owner.number);
   case Owner::common_traits:
      return "the common traits '" + declared + "' of group '" + *owner.name + "' (" + std::to_string(owner.number) +
             ")";
   case Owner::message: return record_text(*owner.name, *owner.record);
   case Owner::described: break;
   }
   return owner.description;
}

/// The names of the schema namespace, each with what declares it and where it is seen.
class NamespaceNames
{
public:
   /// Declares the name; when something seen beside it already declares it, that
   /// owner's description, else nothing.
   std::optional<std::string> declare(const std::string &name, Owner owner, Seen seen)
   {
      auto &owners(names_[name]);
      for (const auto &[earlier, where] : owners)
         if (meet(where, seen))
            return text_of(earlier, name);
      owners.emplace_back(std::move(owner), seen);
      return std::nullopt;
   }

   /// What declares a name that the types header would add (a value constant).
   std::optional<std::string> owner_of(const std::string &name) const
   {
      const auto found(names_.find(name));
      if (found != names_.end())
         for (const auto &[owner, where] : found->second)
            if (meet(where, Seen::everywhere))
               return text_of(owner, name);
      return std::nullopt;
   }

private:
   std::map<std::string, std::vector<std::pair<Owner, Seen>>> names_;
};

void clash_at(Diagnostics &diagnostics, const SourcePlace &place, const std::string &one, const std::string &other)
{
   error_at(diagnostics, place, one + " and " + other + " declare the same name");
}

template <std::size_t N>
void add_names(std::set<std::string> &to, const char *const (&names)[N])
{
   to.insert(std::begin(names), std::end(names));
}

/// The schema namespace sits in the engine's namespace beside its names (-n may name it so).
void check_namespace(Diagnostics &diagnostics, const std::string &ns)
{
   std::set<std::string> engine;
   add_names(engine, engine_names_hidden_by_fields);
   add_names(engine, engine_names_hidden_by_messages);
   add_names(engine, engine_types_named_by_the_router);
   for (const auto &type : TypeClassTable)
      engine.insert(type.second.first);
   std::set<std::string> macros;
   add_names(macros, macro_names);
   if (engine.count(ns))
      error_in_schema(diagnostics, "the namespace '" + ns + "' and the engine's '" + ns + "' declare the same name");
   else if (macros.count(ns))
      error_in_schema(diagnostics, "the namespace '" + ns + "' and the macro '" + ns + "' declare the same name");
}

void declare_fixed_names(NamespaceNames &names, const GenerationContext &ctx)
{
   for (const char *name : engine_names_hidden_by_fields)
      names.declare(name, described(std::string("the engine's '") + name + "'"), Seen::by_types_header);
   for (const char *name : engine_names_hidden_by_messages)
      names.declare(name, described(std::string("the engine's '") + name + "'"), Seen::beside_classes);
   for (const char *name : engine_types_named_by_the_router)
      names.declare(name, described(std::string("the engine's '") + name + "'"), Seen::by_classes);
   for (const auto &type : TypeClassTable) // the value classes (int and char are no names)
      names.declare(type.second.first, described("the engine's '" + type.second.first + "'"), Seen::by_classes);
   for (const char *name : c_library_types)
      names.declare(name, described(std::string("the C library's '") + name + "'"), Seen::by_classes);
   for (const char *name : macro_names)
      names.declare(name, described(std::string("the macro '") + name + "'"), Seen::everywhere);
   const std::string &ns(ctx.namespace_name), &prefix(ctx.settings.prefix);
   // defined by the classes header, after the field types
   names.declare("ZK_" + ns + "_API", described("the macro 'ZK_" + ns + "_API'"), Seen::by_classes);
   names.declare(ns, described("the namespace '" + ns + "'"), Seen::everywhere);
   names.declare("header", described("the header"), Seen::beside_classes);
   names.declare("trailer", described("the trailer"), Seen::beside_classes);
   names.declare(prefix + "_BaseEntry", described("the field table type '" + prefix + "_BaseEntry'"), Seen::everywhere);
   names.declare("fldpairs", described("the field table 'fldpairs'"), Seen::everywhere);
   names.declare("realmbases", described("the realm table 'realmbases'"), Seen::by_types_header);
   names.declare(prefix + "_BaseMsgEntry", described("the message table type '" + prefix + "_BaseMsgEntry'"),
                 Seen::beside_classes);
   names.declare(prefix + "_Router", described("the router '" + prefix + "_Router'"), Seen::beside_classes);
   names.declare("ctx", described("the metadata accessor 'ctx'"), Seen::beside_classes);
   names.declare("msgpairs", described("the message table 'msgpairs'"), Seen::beside_classes);
   names.declare("cn", described("the component names 'cn'"), Seen::beside_classes);
}

/// Field types, and each realm's value count.
void declare_fields(NamespaceNames &names, const FieldsByNumber &fields, const Settings &settings,
                    Diagnostics &diagnostics)
{
   for (const auto &[number, field] : fields)
   {
      // the engine's MsgType is meant to be the schema's own field 35
      if (!is_emitted(field, settings) || (number == 35 && field.name == "MsgType"))
         continue;
      if (const auto other = names.declare(field.name, owned(Owner::field_type, field.name, number), Seen::everywhere))
         clash_at(diagnostics, field.place, field_text(field.name, number), *other);
      else if (hides_from_later_fields(field.name, number, fields, settings))
         clash_at(diagnostics, field.place, field_text(field.name, number), "the engine's '" + field.name + "'");
   }
   for (const auto &[number, field] : fields)
   {
      if (!is_emitted(field, settings) || !field.realm)
         continue;
      // the realm and description arrays are used inside the anonymous namespace that
      // declares them, where they hide any other name; their value count is not
      const Owner self(owned(Owner::value_count, field.name, number));
      const std::string name(field.name + "_realm_els");
      if (const auto other = names.declare(name, self, Seen::everywhere))
         clash_at(diagnostics, field.place, *other, text_of(self, name));
   }
   // a field of these names is checked above by where it stands; a value constant
   // (always named with a '_') of them would hide them from the fields after it
   for (const char *name : {"fp_type", "size_t"})
      names.declare(name, described(std::string("the engine's '") + name + "'"), Seen::by_types_header);
}

/// Message classes. The header and trailer are declared with the fixed names; a
/// message named like a field or like an earlier message is reported already.
void declare_messages(NamespaceNames &names, const MessagesByType &messages, const FieldsByNumber &fields,
                      const Settings &settings, Diagnostics &diagnostics)
{
   std::set<std::string> field_names, message_names;
   for (const auto &entry : fields)
      if (is_emitted(entry.second, settings))
         field_names.insert(entry.second.name);
   for (const auto &[key, record] : messages)
   {
      if (key == record.name && is_header_or_trailer(record))
         continue;
      if (!is_header_or_trailer(record) &&
          (field_names.count(record.name) || !message_names.insert(record.name).second))
         continue;
      if (const auto other = names.declare(record.name, owned(Owner::message, key, 0, &record), Seen::beside_classes))
         clash_at(diagnostics, record.place, record_text(key, record), *other);
   }
}

/// The traits of common group definitions, named after the count field and the variant.
void declare_common_traits(NamespaceNames &names, const SchemaModel &model, const Settings &settings,
                           Diagnostics &diagnostics)
{
   if (settings.noshared)
      return;
   for (const auto &[number, definitions] : model.shared_groups)
   {
      const std::string &group(field_name(model.fields, number));
      unsigned variant(0);
      for (const auto &entry : definitions)
      {
         ++variant;
         if (!is_common(entry.second))
            continue;
         for (const ClassName suffix : {CN::traits, CN::ftha, CN::msgtype})
         {
            const std::string name(common_traits_name(group, variant) + std::string(name_of(suffix)));
            const Owner self(owned(Owner::common_traits, group, number));
            if (const auto other = names.declare(name, self, Seen::beside_classes))
               clash_at(diagnostics, entry.second.place, *other, text_of(self, name));
         }
      }
   }
}

/// The constant names of every emitted field with a realm, free of every other name.
ConstantNames name_constants(NamespaceNames &names, const FieldsByNumber &fields, const Settings &settings,
                             Diagnostics &diagnostics)
{
   ConstantNames constants;
   const NameOwner owner([&names](const std::string &name) { return names.owner_of(name); });
   for (const auto &[number, field] : fields)
   {
      if (!is_emitted(field, settings) || !field.realm)
         continue;
      std::vector<std::string> suffixes(value_constant_suffixes(field, diagnostics, owner));
      std::size_t index(0);
      for (const auto &value : *field.realm)
      {
         const std::string name(field.name + "_" + suffixes[index++]);
         if (!is_cpp_identifier(name))
            error_at(diagnostics, field.place,
                     field_text(field.name, number) + ": the value " + printed_value(*value.first) +
                        " needs a description to name its constant");
         names.declare(name, owned(Owner::constant, field.name, number), Seen::everywhere);
      }
      constants.emplace(number, std::move(suffixes));
   }
   return constants;
}

// ---- class scopes -------------------------------------------------------------------------

/// The names of the classes of a kind (ClassKinds) that their members declare (or
/// that their member functions declare where they name group classes), built once.
std::set<std::string> class_names_in(unsigned kinds, bool members)
{
   std::set<std::string> names;
   for (const ClassNameEntry &entry : class_names)
   {
      const bool member(entry.role == ClassNameEntry::member || entry.role == ClassNameEntry::inherited);
      if ((entry.classes & kinds) != 0 && (members ? member : entry.role == ClassNameEntry::group_local))
         names.emplace(entry.text);
   }
   return names;
}

/// A class of the generated code: the names its members and member functions
/// declare, and how a message names it (built only for a message).
struct ClassScope
{
   const std::set<std::string> &members, &locals;
   const std::string &name;
   unsigned number = 0;              // a group's count field
   const std::string *key = nullptr; // a message's type; null for a group
   const MessageSpec *record = nullptr;

   std::string text() const
   {
      return key ? record_text(*key, *record) : "group '" + name + "' (" + std::to_string(number) + ")";
   }
};

ClassScope scope_of(const std::string &key, const MessageSpec &record)
{
   static const std::set<std::string> header(class_names_in(in_header, true)),
      trailer(class_names_in(in_trailer, true)), application(class_names_in(in_message, true)),
      locals(class_names_in(in_records, false));
   const std::set<std::string> &members(key == "header" && is_header(record)     ? header
                                        : key == "trailer" && is_trailer(record) ? trailer
                                                                                 : application);
   return ClassScope{members, locals, record.name, 0, &key, &record};
}

ClassScope group_scope(const std::string &name, unsigned number)
{
   static const std::set<std::string> members(class_names_in(in_group, true)), locals(class_names_in(in_group, false));
   return ClassScope{members, locals, name, number};
}

struct ClassWalk
{
   Diagnostics &diagnostics;
   const SchemaModel &model;
   const std::string &msgtype_name, export_macro;
   std::set<std::tuple<std::string, int, std::string>> reported; // file, line, text
};

/// Each group class of the record, and below it: its name beside the members and
/// the names that its enclosing class uses, its fields. Every line is reported once.
void check_group_classes(const MessageSpec &record, const ClassScope &scope, bool in_group, ClassWalk &walk)
{
   const SchemaModel &model(walk.model);
   for (const auto &[number, group] : record.groups)
   {
      const std::string &name(field_name(model.fields, number));
      const bool in_itself(in_group && scope.name == name), member(scope.members.count(name) > 0),
         local(!member && (scope.locals.count(name) > 0 || name == walk.msgtype_name)),
         macro(name == walk.export_macro), empty(group.fields.count() == 0);
      if (in_itself || member || local || macro || empty)
      {
         const std::string self("group '" + name + "' (" + std::to_string(number) + ")");
         std::vector<std::string> clashes;
         if (in_itself)
            clashes.push_back(self + " and the " + scope.text() + " that holds it declare the same name");
         if (member)
            clashes.push_back(self + " and the member '" + name + "' of " + scope.text() + " declare the same name");
         else if (local)
            clashes.push_back(self + " and the name '" + name + "' used in " + scope.text() + " declare the same name");
         if (macro)
            clashes.push_back(self + " and the macro '" + name + "' declare the same name");
         if (empty)
            clashes.push_back(self + " has no fields: its traits table would be empty");
         for (const std::string &text : clashes)
            if (walk.reported.emplace(group.place.file, group.place.line, text).second)
               error_at(walk.diagnostics, group.place, text);
      }
      check_group_classes(group, group_scope(name, number), true, walk);
   }
}

/// Every class names the type of field 35 in its get_msgtype accessor, which returns
/// the class's message type object, a string field of number 35.
void check_msgtype_field(const SchemaModel &model, const std::string &msgtype_name, const Settings &settings,
                         Diagnostics &diagnostics)
{
   const auto msgtype(model.fields.find(35));
   if (msgtype == model.fields.end())
      return;
   const FieldSpec &field(msgtype->second);
   if (field.field_type < FieldTrait::ft_string || field.field_type > FieldTrait::ft_Language)
      error_at(diagnostics, field.place,
               field_text(msgtype_name, 35) + " holds the message types: it needs a string type");
   else if (!is_emitted(field, settings) && msgtype_name != "MsgType")
      error_at(diagnostics, field.place,
               field_text(msgtype_name, 35) + " names the message type of every class, but no "
                                              "message, header or trailer holds it");
   static const std::set<std::string> members(class_names_in(in_every_class, true));
   if (members.count(msgtype_name))
      error_at(diagnostics, field.place,
               field_text(msgtype_name, 35) + " and the member '" + msgtype_name +
                  "' of the generated classes declare the same name");
}

void check_class_scopes(const SchemaModel &model, const GenerationContext &ctx, Diagnostics &diagnostics)
{
   const std::string &msgtype_name(field_name(model.fields, 35));
   check_msgtype_field(model, msgtype_name, ctx.settings, diagnostics);
   ClassWalk walk{diagnostics, model, msgtype_name, "ZK_" + ctx.namespace_name + "_API", {}};
   for (const auto &[key, record] : model.messages)
   {
      if (key == record.name && is_header_or_trailer(record) && record.fields.count() == 0)
         error_at(diagnostics, record.place, record_text(key, record) + " has no fields");
      check_group_classes(record, scope_of(key, record), false, walk);
   }
}

/// Today's checks, whose texts and order stay: emitted fields named like messages, and messages of one name.
void check_fields_and_messages(const SchemaModel &model, const Settings &settings, Diagnostics &diagnostics)
{
   // message type keys by message name, each list in key order
   std::map<std::string, std::vector<const std::string *>> keys_by_name;
   for (const auto &entry : model.messages)
      if (!is_header_or_trailer(entry.second))
         keys_by_name[entry.second.name].push_back(&entry.first);
   for (const auto &field : model.fields)
   {
      if (!is_emitted(field.second, settings))
         continue;
      const auto clash(keys_by_name.find(field.second.name));
      if (clash == keys_by_name.end())
         continue;
      const std::string &name(field.second.name);
      for (const std::string *key : clash->second)
         error_in_schema(diagnostics, "field '" + name + "' (" + std::to_string(field.first) + ") and message '" +
                                         name + "' (" + *key + ") declare the same name");
   }
   // two message classes of one name cannot both be declared
   for (const auto &same_name : keys_by_name)
      for (std::size_t later = 1; later < same_name.second.size(); ++later)
         error_in_schema(diagnostics, "message '" + same_name.first + "' (" + *same_name.second.front() +
                                         ") and message '" + same_name.first + "' (" + *same_name.second[later] +
                                         ") declare the same name");
}

} // namespace

ConstantNames check_name_clashes(const SchemaModel &model, const GenerationContext &ctx, Diagnostics &diagnostics)
{
   const Settings &settings(ctx.settings);
   check_fields_and_messages(model, settings, diagnostics);
   check_namespace(diagnostics, ctx.namespace_name);
   NamespaceNames names;
   declare_fixed_names(names, ctx);
   declare_fields(names, model.fields, settings, diagnostics);
   declare_messages(names, model.messages, model.fields, settings, diagnostics);
   declare_common_traits(names, model, settings, diagnostics);
   check_class_scopes(model, ctx, diagnostics);
   return name_constants(names, model.fields, settings, diagnostics);
}

} // namespace ZELK
