// Links with the sources zkc generated for one schema and checks that the
// metadata holds together, reaching it only through the C-linkage context
// accessor: tables in order, counts equal to their tables, realms as long as
// their arrays, traits in field number order, every group reachable.
//
// Built with -DZKC_CHECK_NS=<schema namespace>; -DZKC_WITH_SESSION when the
// session check of session_check.cpp is linked in; -DZKC_CHECK_ODD_TEXT for the
// schema whose texts are full of characters that literals must escape.
//
// Given a path, it also writes what it reads as text: path.static the context, the
// components, the field table, and each message's entry and traits; path.groups, when the
// message table makes objects, every group it walks. The layouts of one schema give the
// same text (compile_case.sh compares them).

// by its place beside this file, whichever way the generated files include the runtime
#include "../../runtime/include/zelk/message.hpp"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#ifndef ZKC_CHECK_NS
#error "ZKC_CHECK_NS must name the schema namespace"
#endif

#define ZKC_CAT2(a, b) a##b
// The extra level matters because ## takes its operands unexpanded. ZKC_CAT expands ZKC_CHECK_NS
// first and ZKC_CAT2 then pastes, so a namespace FIX4400 gives FIX4400_ctx; pasting in one step
// would give ZKC_CHECK_NS_ctx.
#define ZKC_CAT(a, b) ZKC_CAT2(a, b)
#define ZKC_CTX ZKC_CAT(ZKC_CHECK_NS, _ctx)

namespace ZELK {
// C linkage keeps the namespace out of the symbol name, so this declaration reaches the accessor
// without any generated header.
extern "C" const ZKMetaCntx &ZKC_CTX();
}

#ifdef ZKC_WITH_SESSION
int session_check(const ZELK::ZKMetaCntx &ctx); // failures found
#endif

using namespace ZELK;

namespace {

// Raised by fail() and, in a session build, by the count session_check() returns; anything above
// zero makes main() return 1.
int failures = 0;

std::ofstream static_dump, groups_dump; // open when a path is given

// Writes one line, or nothing when the stream is closed. The arguments are evaluated in both
// cases, so a caller may only pass expressions that are valid without a dump path too.
template <typename... Pieces>
void dump(std::ofstream &os, const Pieces &...pieces)
{
   if (os.is_open())
      (os << ... << pieces) << '\n';
}

// Keeps a null pointer apart from an empty text: the first gives null without quotes, the second a
// pair of quotes.
std::string dumped(const char *text) { return text ? '"' + std::string(text) + '"' : "null"; }

// For group traits it writes their presence and field count, not the pointer, since an address
// would differ between programs whose texts are compared.
void dump_traits(std::ofstream &os, const FieldTrait *traits, unsigned fieldcnt)
{
   // A null table writes no lines, whatever the count says.
   for (unsigned i = 0; traits && i < fieldcnt; ++i)
   {
      const FieldTrait &trait = traits[i];
      dump(os, "   ", trait._fnum, ' ', trait._ftype, ' ', trait._pos, ' ', trait._component, ' ', trait._flags,
           trait._group_traits ? " group traits of " : "",
           trait._group_traits ? std::to_string(trait._group_fieldcnt) : "");
   }
}

// Records a failure and lets the run go on, so one run reports many faults. It returns void, which
// lets void checks leave early with "return fail(...)".
template <typename... Pieces>
void fail(const Pieces &...pieces)
{
   std::ostringstream os;
   (os << ... << pieces);
   // The count rises before the comparison: failures 1 to 50 are printed, the 51st and later ones
   // are only counted and show up in the total at the end.
   if (++failures <= 50)
      std::fprintf(stderr, "check: %s\n", os.str().c_str());
}

std::string text_or_null(const char *text) { return text ? std::string("\"") + text + "\"" : "null"; }

/// strcmp orders by unsigned bytes, which is the order of the generated tables.
bool before(const char *a, const char *b) { return std::strcmp(a, b) < 0; }

// Filled by check_fields() and read by the trait checks and the odd text lookup, so check_fields()
// has to run before them. The pointers lead into the context's own table; for a number given
// twice, emplace keeps the first entry.
std::map<unsigned, const FieldTable::Entry *> field_index;
// Includes the empty name at index 0, so real components have the indexes 1 to component_count -
// 1. Set by check_components(), which must run before any trait's component index is checked.
std::size_t component_count = 0;
// group_count counts occurrences, not distinct groups: a group field found in two messages adds
// two, and one nested in another group adds one each time its parent is walked.
unsigned group_count = 0, realm_count = 0, fieldless_count = 0;

// Decides which element type a realm's untyped _dataset is cast to, so these ranges must agree
// with the arrays the realms point to. Numbers outside 1 to 35 give other, which check_fields()
// reports.
RealmValueClass value_class_of(FieldTrait::FieldType type)
{
   if (type >= 1 && type <= 6)
      return RealmValueClass::integer;
   if (type >= 7 && type <= 8)
      return RealmValueClass::character;
   if (type >= 9 && type <= 14)
      return RealmValueClass::floating;
   if (type >= 15 && type <= 35)
      return RealmValueClass::string;
   return RealmValueClass::other;
}

/// Realm values are kept in ascending order, with no value twice.
void check_realm_order(const std::string &where, const RealmBase &realm, RealmValueClass values)
{
   // Starts at 1 because each value is compared with the one before it; a realm of one value has
   // nothing to compare.
   for (std::size_t i = 1; i < realm._sz; ++i)
   {
      // Stays true for a class without a case below, so such a realm gets no order failure. The
      // comparisons are strict, so 1, 2, 2 fails at index 2 as a repeated value.
      bool ordered = true;
      switch (values)
      {
      case RealmValueClass::integer:
         ordered = static_cast<const int *>(realm._dataset)[i - 1] < static_cast<const int *>(realm._dataset)[i];
         break;
      case RealmValueClass::character:
         ordered = static_cast<const char *>(realm._dataset)[i - 1] < static_cast<const char *>(realm._dataset)[i];
         break;
      case RealmValueClass::floating:
         ordered = static_cast<const double *>(realm._dataset)[i - 1] < static_cast<const double *>(realm._dataset)[i];
         break;
      case RealmValueClass::string:
      {
         auto strings = static_cast<const char *const *>(realm._dataset);
         // A null string counts as out of order, and testing for it first keeps null away from
         // strcmp.
         ordered = strings[i - 1] && strings[i] && before(strings[i - 1], strings[i]);
         break;
      }
      default: break;
      }
      if (!ordered)
         fail(where, ": realm value ", i, " is not above value ", i - 1);
   }
}

void dump_realm(const RealmBase &realm, RealmValueClass values)
{
   // This function writes to the stream directly instead of through dump(), so it has to test for
   // a closed stream itself.
   if (!static_dump.is_open())
      return;
   static_dump << "   realm " << realm._dtype << ' ' << realm._ftype << ' ' << realm._sz << ':';
   for (std::size_t i = 0; realm._dataset && i < realm._sz; ++i)
   {
      static_dump << ' ';
      switch (values)
      {
      case RealmValueClass::integer: static_dump << static_cast<const int *>(realm._dataset)[i]; break;
      case RealmValueClass::character: static_dump << static_cast<const char *>(realm._dataset)[i]; break;
      case RealmValueClass::floating: static_dump << static_cast<const double *>(realm._dataset)[i]; break;
      case RealmValueClass::string: static_dump << dumped(static_cast<const char *const *>(realm._dataset)[i]); break;
      // One mark for each value of unknown type: the number of values stays visible without
      // reading the array through a guessed type.
      default: static_dump << '?';
      }
   }
   // Runs to the descriptions' own length, which may differ from _sz when check_fields() has just
   // reported a mismatch.
   for (std::size_t d = 0; d < realm._descriptions_length; ++d)
      static_dump << ' ' << dumped(realm._descriptions[d]);
   static_dump << '\n';
}

void check_fields(const FieldTable &be)
{
   if (!be._pairs || be._sz == 0)
      return fail("field table is empty");
   for (std::size_t i = 0; i < be._sz; ++i)
   {
      const FieldTable::Pair &pair = be._pairs[i];
      const FieldTable::Entry &entry = pair.second;
      const std::string where = "field " + std::to_string(pair.first);
      // Strictly ascending, so both a swapped pair and a repeated number fail: 34, 35, 35 is
      // reported at the second 35.
      if (i > 0 && be._pairs[i - 1].first >= pair.first)
         fail(where, ": field table out of order after field ", be._pairs[i - 1].first);
      // The number is held in three places, the table key, the entry and the entry's field type,
      // and all three must agree.
      if (entry._fnum != pair.first || entry._type_fnum != pair.first)
         fail(where, ": entry says ", entry._fnum, ", its field type is number ", entry._type_fnum);
      if (!entry._name || !*entry._name)
         fail(where, ": no name");
      // Comes before the realm part, whose early continue would otherwise leave fields without a
      // realm out of the index.
      field_index.emplace(pair.first, &entry);
      dump(static_dump, "field ", pair.first, ' ', dumped(entry._name), " comment ", dumped(entry._comment),
           " realm class ", static_cast<int>(entry._realm_class));

      if (!entry._realm)
      {
         // Without a realm there are no values, so the entry may not name a value class either.
         if (entry._realm_class != RealmValueClass::none)
            fail(where, ": realm value type named without a realm");
         continue;
      }
      ++realm_count;
      const RealmBase &realm = *entry._realm;
      const RealmValueClass values = value_class_of(realm._ftype);
      if (values == RealmValueClass::other)
         fail(where, ": realm of field type ", realm._ftype);
      if (realm._sz == 0 || !realm._dataset)
         fail(where, ": empty realm");
      if (realm._sz != realm._descriptions_length)
         fail(where, ": realm count ", realm._sz, " but ", realm._descriptions_length, " descriptions");
      if (realm._dtype != RealmBase::dt_set && realm._dtype != RealmBase::dt_range)
         fail(where, ": realm kind ", realm._dtype);
      // An entry may leave the class at none although it has a realm. If it names one, it must
      // match the field type: integer on a realm of type 15 fails, since 15 is a string.
      if (entry._realm_class != RealmValueClass::none && entry._realm_class != values)
         fail(where, ": realm value type does not match field type ", realm._ftype);
      for (std::size_t d = 0; d < realm._descriptions_length; ++d)
         if (!realm._descriptions[d])
            fail(where, ": description ", d, " is null");
      check_realm_order(where, realm, values);
      dump_realm(realm, values);
   }
}

using GroupFactory = std::function<GroupBase *(unsigned short)>;

/// One message or group object: its traits and, recursively, its groups.
/// is_message: positions run 1 to n; has_groups_map: the constructor inserts its groups.
void check_record(const std::string &where, const MessageBase &record, const FieldTrait *traits, unsigned fieldcnt,
                  bool is_message, bool has_groups_map, const GroupFactory &factory, int depth)
{
   // Messages start at depth 0 and each nested group adds one. The bound ends the walk of a group
   // whose factory leads back to itself, which would otherwise recurse until the stack ran out.
   if (depth > 1000)
      return fail(where, ": groups nested too deeply");
   // Compares table addresses, not contents: a message must use the very table its entry hands
   // out. For nested groups the arguments come from the object itself, so this tells something
   // about messages only.
   if (record.traits() != traits || record.fieldcnt() != fieldcnt)
      fail(where, ": object built with other traits than get_traits() and get_fieldcnt() give");
   // Returns instead of going on, because the next checks read through layout().
   if (!record.layout())
      return fail(where, ": no hash array");
   if (record.layout()->_traits != traits)
      fail(where, ": hash array made from another traits table");
   if (record.layout()->_fieldcnt != fieldcnt || record.layout()->_length != fieldcnt)
      fail(where, ": field count ", fieldcnt, ", hash array count ", record.layout()->_fieldcnt,
           ", traits table length ", record.layout()->_length);
   if (!traits || fieldcnt == 0)
      return fail(where, ": no traits");

   // Positions must be unique within this one record. The group numbers are collected for the
   // comparison with the constructor's groups at the end.
   std::set<int> positions;
   std::set<unsigned> group_numbers;
   for (unsigned i = 0; i < fieldcnt; ++i)
   {
      const FieldTrait &trait = traits[i];
      const std::string at = where + " field " + std::to_string(trait._fnum);
      if (i > 0 && traits[i - 1]._fnum >= trait._fnum)
         fail(at, ": traits not in ascending field number (after ", traits[i - 1]._fnum, ")");
      if (!field_index.count(trait._fnum))
         fail(at, ": not in the field table");
      if (trait._ftype < 1 || trait._ftype > 35)
         fail(at, ": field type ", trait._ftype);
      // Flag and value must agree both ways: position 5 without the flag fails, and so does the
      // flag with position 0.
      if (trait.has(FieldTrait::has_position) != (trait._pos != 0))
         fail(at, ": has_position flag disagrees with position ", trait._pos);
      if (trait.has(FieldTrait::in_component) != (trait._component != 0))
         fail(at, ": in_component flag disagrees with component ", trait._component);
      // Index 0 is valid here and means no component, as the empty name stands at that index.
      if (trait._component < 0 || static_cast<std::size_t>(trait._component) >= component_count)
         fail(at, ": component index ", trait._component, " outside the component names");
      // Position 0 means none and may occur many times; only real positions go into the set.
      if (trait._pos != 0 && !positions.insert(trait._pos).second)
         fail(at, ": position ", trait._pos, " given twice");
      // Together with the uniqueness check this makes the positions exactly 1 to n. With three
      // fields, 1, 2, 2 fails above and 1, 2, 4 fails here. Groups are exempt.
      if (is_message && (trait._pos < 1 || static_cast<unsigned>(trait._pos) > fieldcnt))
         fail(at, ": message position ", trait._pos, " outside 1 to ", fieldcnt);

      // The factory is asked about every field, not just group fields, so a group it makes for an
      // ordinary field is found as well. The pointer takes ownership of what it returns.
      std::unique_ptr<GroupBase> group(factory(static_cast<unsigned short>(trait._fnum)));
      if (!trait.has(FieldTrait::is_group))
      {
         if (group)
            fail(at, ": not a group field, yet the group factory makes a group");
         if (trait._group_traits)
            fail(at, ": not a group field, yet has group traits");
         continue;
      }
      ++group_count;
      // Noted before the factory's result is tested, so a group the factory does not know still
      // counts in the comparison with the constructor's groups.
      group_numbers.insert(trait._fnum);
      if (!group)
      {
         fail(at, ": group field the group factory does not know");
         continue;
      }
      if (group->_group_fnum != trait._fnum)
         fail(at, ": the group factory made group ", group->_group_fnum);
      // The factory gives the group; create_group() gives one record of it, and that record
      // carries the traits to check.
      std::unique_ptr<MessageBase> instance(group->create_group(true));
      if (!instance)
      {
         fail(at, ": create_group gave nothing");
         continue;
      }
      // A count field may come without group traits. If it has them, they must be the same table,
      // by address, and the same length as the record's.
      if (trait._group_traits &&
          (trait._group_traits != instance->traits() || trait._group_fieldcnt != instance->fieldcnt()))
         fail(at, ": group traits of the count field are not the group's");
      // The label grows with each level, so a line shows the whole path, such as "message 'D'
      // field 453 field 802" for a group inside a group.
      dump(groups_dump, at, " fields ", instance->fieldcnt(), " msgtype ",
           dumped(std::string(instance->msgtype()).c_str()));
      dump_traits(groups_dump, instance->traits(), instance->fieldcnt());
      const GroupBase &nested = *group;
      // The recursion asks this group's own factory, not the message's. The lambda holds a
      // reference to the group, which stays alive because its owner outlives the call.
      check_record(
         at, *instance, instance->traits(), instance->fieldcnt(), false, true,
         [&nested](unsigned short fnum) { return nested.create_nested_group(fnum); }, depth + 1);
   }

   if (has_groups_map)
   {
      std::set<unsigned> inserted;
      for (const auto &group : record.get_groups())
      {
         inserted.insert(group.first);
         if (!group.second || group.second->_group_fnum != group.first)
            fail(where, ": group ", group.first, " inserted as another group");
      }
      // Comparing the sets finds missing and extra groups alike. The text gives only their sizes,
      // so two equal numbers in it mean that the members differ.
      if (inserted != group_numbers)
         fail(where, ": the constructor inserts ", inserted.size(), " groups, the traits have ", group_numbers.size());
   }
}

/// Without objects: the message's own traits, in ascending field number and known to the field table.
void check_static_traits(const std::string &where, const FieldTrait *traits, unsigned fieldcnt)
{
   if (!traits)
      return fail(where, ": no traits");
   // Used for entries without a creator. Nothing is built, so positions, flags and groups go
   // unchecked and group_count does not rise.
   for (unsigned i = 0; i < fieldcnt; ++i)
   {
      if (i > 0 && traits[i - 1]._fnum >= traits[i]._fnum)
         fail(where, " field ", traits[i]._fnum, ": traits not in ascending field number (after ", traits[i - 1]._fnum,
              ")");
      if (!field_index.count(traits[i]._fnum))
         fail(where, " field ", traits[i]._fnum, ": not in the field table");
   }
}

void check_messages(const MsgTable &bme)
{
   if (bme._sz != bme._length)
      fail("message table has ", bme._length, " entries, the context says ", bme._sz);
   for (std::size_t i = 0; i < bme._length; ++i)
   {
      const MsgTable::Pair &pair = bme._pairs[i];
      const MsgTable::Entry &entry = pair.second;
      // A null key becomes an empty text, since a std::string must not be built from a null
      // pointer.
      const std::string key = pair.first ? pair.first : "";
      const std::string where = "message '" + key + "'";
      if (i > 0 && !before(bme._pairs[i - 1].first, pair.first))
         fail(where, ": message table out of order after '", bme._pairs[i - 1].first, "'");
      if (!entry._name || !*entry._name)
         fail(where, ": no name");
      // Written before the checks, so entries that leave the loop early still appear in the text.
      // The message type is asked for only when there are fields, because an entry without fields
      // has no such object.
      dump(static_dump, "message ", dumped(pair.first), ' ', dumped(entry._name), " record ", entry._is_record,
           " comment ", dumped(entry._comment), " fields ", entry._get_fieldcnt(), " msgtype ",
           entry._get_fieldcnt() ? dumped(entry._get_msgtype().c_str()) : "none");
      dump_traits(static_dump, entry._get_traits(), entry._get_fieldcnt());
      // The header and trailer sit in the same table under these words instead of a message type.
      // Exactly those two keys must carry the record flag, and their names must equal their keys.
      const bool is_record = key == "header" || key == "trailer";
      if (entry._is_record != is_record || (is_record && key != entry._name))
         fail(where, ": header or trailer mix-up with ", text_or_null(entry._name));
      if (entry._get_fieldcnt() == 0)
      {
         // no traits, no message type object: the class is its base and nothing more
         ++fieldless_count;
         if (entry._get_traits())
            fail(where, ": without fields, yet with traits");
         if (is_record)
            fail(where, ": header or trailer without fields");
         continue;
      }
      if (entry._get_msgtype() != key)
         fail(where, ": get_msgtype() gives '", entry._get_msgtype(), "'");
      if (!entry._create)
      {
         check_static_traits(where, entry._get_traits(), entry._get_fieldcnt());
         continue;
      }

      std::unique_ptr<MessageBase> record(entry._create());
      if (!record)
      {
         fail(where, ": creator gave nothing");
         continue;
      }
      if (record->msgtype() != key)
         fail(where, ": built with message type '", record->msgtype(), "'");
      // Header and trailer need only be a MessageBase; everything else must be a Message.
      if (!is_record && !dynamic_cast<const Message *>(record.get()))
         fail(where, ": not a Message");
      const MessageBase &message = *record;
      // Header and trailer are checked for positions 1 to n like messages, but their constructors
      // are not expected to insert groups, hence !is_record.
      check_record(
         where, message, entry._get_traits(), entry._get_fieldcnt(), true, !is_record,
         [&message](unsigned short fnum) { return message.create_nested_group(fnum); }, 0);
   }
}

void check_components(const ZKMetaCntx &ctx)
{
   // Set before the early return, so that later index checks still have the real count when the
   // first name is wrong.
   component_count = ctx._cn_length;
   if (component_count == 0 || !ctx._cn[0] || *ctx._cn[0])
      return fail("component names do not start with the empty name");
   for (std::size_t i = 1; i < component_count; ++i)
      dump(static_dump, "component ", i, ' ', dumped(ctx._cn[i]));
   // Order is compared from index 2 on: index 1 follows the empty name, and any name that is not
   // empty sorts after that.
   for (std::size_t i = 1; i < component_count; ++i)
      if (!ctx._cn[i] || !*ctx._cn[i])
         fail("component name ", i, " is empty");
      else if (i > 1 && !before(ctx._cn[i - 1], ctx._cn[i]))
         fail("component names out of order at ", i, ": '", ctx._cn[i], "'");
}

#ifdef ZKC_CHECK_ODD_TEXT
const FieldTable::Entry *field(unsigned number)
{
   // Uses find() because operator[] would add a null entry for an unknown number.
   auto found = field_index.find(number);
   return found == field_index.end() ? nullptr : found->second;
}

void expect_bytes(const char *what, const char *actual, const std::string &expected)
{
   if (!actual || actual != expected)
      fail(what, ": got ", text_or_null(actual), ", expected \"", expected, "\"");
}

/// The texts of odd_text.xml, byte for byte.
void check_odd_texts(const ZKMetaCntx &ctx)
{
   const std::string msgtype = "Q\"\\*/?\?=";
   const MsgTable::Pair *odd = nullptr;
   for (std::size_t i = 0; i < ctx._bme._length; ++i)
      if (ctx._bme._pairs[i].first == msgtype)
         odd = &ctx._bme._pairs[i];
   if (!odd)
      return fail("no message of type ", msgtype);
   expect_bytes("message comment", odd->second._comment, "say \"hi\" \\ back */ ?\?= ?\?/\nnext line\r #include <x>");

   const FieldTable::Entry *status = field(5001);
   // The size is tested before values 0 and 1 are read below; the same guard stands before the
   // other realms.
   if (!status || !status->_realm || status->_realm->_sz != 2)
      return fail("field 5001 has no realm of two values");
   expect_bytes("value", static_cast<const char *const *>(status->_realm->_dataset)[0], "a\"b\\c");
   expect_bytes("value description", status->_realm->_descriptions[0], "quote \" backslash \\ */ ?\?=");
   expect_bytes("value description", status->_realm->_descriptions[1], "line one\nline two\t#include <x>");
   expect_bytes("field comment", status->_comment, "ends in a backslash \\");
   const FieldTable::Entry *types = field(35);
   if (!types || !types->_realm || types->_realm->_sz != 2)
      return fail("field 35 has no realm of two values");
   // Index 1 relies on the ascending order of realm values: the odd type sorts after the other
   // one.
   expect_bytes("message type value", static_cast<const char *const *>(types->_realm->_dataset)[1], msgtype);
   const FieldTable::Entry *noted = field(5002);
   // A missing field is passed on as null, which expect_bytes() reports as a failure.
   expect_bytes("field comment", noted ? noted->_comment : nullptr, "it's \"odd\" \\ */ ?\?= #include <x>\n?\?/ end");
   const FieldTable::Entry *flag = field(5003);
   if (!flag || !flag->_realm || flag->_realm->_sz != 2)
      return fail("field 5003 has no realm of two values");
   // Character realms hold plain chars in ascending order, so the quote (39) comes before the
   // backslash (92). A mismatch is printed as numbers, since the characters themselves may be
   // unprintable.
   const char *chars = static_cast<const char *>(flag->_realm->_dataset);
   if (chars[0] != '\'' || chars[1] != '\\')
      fail("character values: got ", int(chars[0]), " and ", int(chars[1]));

   // Searches the whole list, so the check does not depend on where sorting puts the name.
   bool component_seen = false;
   for (std::size_t i = 0; i < ctx._cn_length; ++i)
      component_seen = component_seen || std::string(ctx._cn[i]) == "Odd \"part\" \\ */ ?\?=";
   if (!component_seen)
      fail("no component named Odd \"part\" \\ */ ?\?=");
}
#endif

} // namespace

int main(int argc, char **argv)
{
   if (argc > 1)
   {
      static_dump.open(std::string(argv[1]) + ".static");
      groups_dump.open(std::string(argv[1]) + ".groups");
   }
   const ZKMetaCntx &ctx = ZKC_CTX();
   dump(static_dump, "context ", ctx._version, ' ', dumped(ctx._beginStr), " messages ", ctx._bme._sz, " fields ",
        ctx._be._sz);
   if (ctx._version == 0)
      fail("version is 0");
   // Only the first three characters are compared, so both FIX.4.4 and FIXT.1.1 pass.
   if (!ctx._beginStr || std::strncmp(ctx._beginStr, "FIX", 3) != 0)
      fail("begin string ", text_or_null(ctx._beginStr));
   // The order is fixed: the message checks use the component count and the field index that the
   // two calls before them set up.
   check_components(ctx);
   check_fields(ctx._be);
   check_messages(ctx._bme);
#ifdef ZKC_CHECK_ODD_TEXT
   check_odd_texts(ctx);
#endif
#ifdef ZKC_WITH_SESSION
   // session_check() prints its own messages, so they do not fall under the limit of 50 in fail().
   failures += session_check(ctx);
#endif
   // Flushing pushes out what is still buffered, and a stream that failed on an earlier write
   // still tests false here. This stands before the total is looked at, so that a lost dump fails
   // the run.
   for (std::ofstream *os : {&static_dump, &groups_dump})
      if (os->is_open() && !os->flush())
         fail("cannot write what was read to ", argv[1]);
   if (failures)
   {
      std::fprintf(stderr, "check: %d failure%s\n", failures, failures == 1 ? "" : "s");
      return 1;
   }
   // Reached only without failures, so the begin string is known not to be null and
   // component_count is at least 1: taking off the empty name cannot wrap around.
   std::printf("check: version %u, %s, %zu messages (%u without fields), %zu fields, %u realms, "
               "%u group occurrences, %zu components\n",
               ctx._version, ctx._beginStr, ctx._bme._length, fieldless_count, ctx._be._sz, realm_count, group_count,
               component_count - 1);
   return 0;
}
