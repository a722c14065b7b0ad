#pragma once
// The names that the generated message and group classes declare or inherit, and
// the parameters and locals of their member functions. The writers emit each of
// them from this table, and the name checks build every class scope from it: a
// group class is named inside the class that holds it, where a member of the same
// name, or a parameter of the member function naming it, would be found instead.

#include <cstddef>
#include <string_view>

namespace ZELK {

/// One enumerator for each name of the table, in its order.
enum class ClassName
{
   traits,
   ftha,
   msgtype,
   fieldcnt,
   get_msgtype,
   get_traits,
   get_fieldcnt,
   create_nested_group,
   groups,
   get_groups,
   add_field,
   base_ctx,
   base_msgtype,
   base_traits,
   base_fieldcnt,
   base_ftha,
   process,
   is_admin,
   begin_string,
   body_length,
   msg_type,
   get_begin_string,
   get_body_length,
   get_msg_type,
   check_sum,
   get_check_sum,
   add_preamble,
   fnum_value,
   create_group,
   group_fnum,
   deepctor,
   fnum,
   mb,
   rt,
   count
};

/// The classes that hold a name.
enum ClassKinds : unsigned
{
   in_header = 1,
   in_trailer = 2,
   in_message = 4, // every message but the header and the trailer
   in_group = 8,
   in_records = in_header | in_trailer | in_message,
   in_every_class = in_records | in_group
};

struct ClassNameEntry
{
   enum Role
   {
      member,      // declared by the generated class
      inherited,   // a member of the engine's base class that the class derives from
      group_local, // a parameter or local of a member function that names group classes
      other_local  // a parameter of a member function that names none: a group may take it
   };
   ClassName id;
   std::string_view text;
   unsigned classes; // ClassKinds
   Role role;
};

using CN = ClassName;

inline constexpr ClassNameEntry class_names[] = {
   {CN::traits, "_traits", in_every_class, ClassNameEntry::member},
   {CN::ftha, "_ftha", in_every_class, ClassNameEntry::member},
   {CN::msgtype, "_msgtype", in_every_class, ClassNameEntry::member},
   {CN::fieldcnt, "_fieldcnt", in_every_class, ClassNameEntry::member},
   {CN::get_msgtype, "get_msgtype", in_every_class, ClassNameEntry::member},
   {CN::get_traits, "get_traits", in_every_class, ClassNameEntry::member},
   {CN::get_fieldcnt, "get_fieldcnt", in_every_class, ClassNameEntry::member},
   {CN::create_nested_group, "create_nested_group", in_every_class, ClassNameEntry::member},
   {CN::groups, "_groups", in_records, ClassNameEntry::inherited},
   {CN::get_groups, "get_groups", in_records, ClassNameEntry::inherited},
   {CN::add_field, "add_field", in_records, ClassNameEntry::inherited},
   {CN::base_ctx, "_base_ctx", in_records, ClassNameEntry::inherited},
   {CN::base_msgtype, "_base_msgtype", in_records, ClassNameEntry::inherited},
   {CN::base_traits, "_base_traits", in_records, ClassNameEntry::inherited},
   {CN::base_fieldcnt, "_base_fieldcnt", in_records, ClassNameEntry::inherited},
   {CN::base_ftha, "_base_ftha", in_records, ClassNameEntry::inherited},
   {CN::process, "process", in_message, ClassNameEntry::member},
   {CN::is_admin, "is_admin", in_message, ClassNameEntry::member},
   {CN::begin_string, "_begin_string", in_header, ClassNameEntry::member},
   {CN::body_length, "_body_length", in_header, ClassNameEntry::member},
   {CN::msg_type, "_msg_type", in_header, ClassNameEntry::member},
   {CN::get_begin_string, "get_begin_string", in_header, ClassNameEntry::member},
   {CN::get_body_length, "get_body_length", in_header, ClassNameEntry::member},
   {CN::get_msg_type, "get_msg_type", in_header, ClassNameEntry::member},
   {CN::check_sum, "_check_sum", in_trailer, ClassNameEntry::member},
   {CN::get_check_sum, "get_check_sum", in_trailer, ClassNameEntry::member},
   {CN::add_preamble, "add_preamble", in_header | in_trailer, ClassNameEntry::member},
   {CN::fnum_value, "_fnum", in_group, ClassNameEntry::member},
   {CN::create_group, "create_group", in_group, ClassNameEntry::member},
   {CN::group_fnum, "_group_fnum", in_group, ClassNameEntry::inherited},
   {CN::deepctor, "deepctor", in_every_class, ClassNameEntry::group_local}, // the constructor's, create_group's
   {CN::fnum, "fnum", in_every_class, ClassNameEntry::group_local},         // create_nested_group's
   {CN::mb, "mb", in_group, ClassNameEntry::group_local},                   // create_group's
   {CN::rt, "rt", in_message, ClassNameEntry::other_local},                 // process's
};

namespace class_names_detail {
constexpr bool in_enumerator_order()
{
   std::size_t at(0);
   for (const ClassNameEntry &entry : class_names)
      if (static_cast<std::size_t>(entry.id) != at++)
         return false;
   return at == static_cast<std::size_t>(ClassName::count);
}
} // namespace class_names_detail
static_assert(class_names_detail::in_enumerator_order(), "one entry for each ClassName, in enumerator order");

/// The text of a name, as the generated code spells it.
constexpr std::string_view name_of(ClassName name) { return class_names[static_cast<std::size_t>(name)].text; }

} // namespace ZELK
