// Validation: the values of the fields in the order the message holds them,
// then the fault the decode met, then the required fields in the schema's order.

#include <zelk/validate.hpp>

#include "faults.hpp"
#include "record_access.hpp"
#include "value_checks.hpp"
#include "wire.hpp"

namespace ZELK {
namespace codec {

namespace {

using Index = FieldTrait_Hash_Array;

/// Where a record is, for a fault's text: a section, or an entry of a group.
struct Where
{
   const char *section; // "the header", "the trailer"; null for the body or an entry
   unsigned group_tag;  // the group's count field, for an entry; else 0
   std::size_t entry;   // 1 for the first
};

// Both references are only held, so the context and the message must outlive the object. The walks
// recurse: values() calls value() for one field and entries_values() for a group, which calls
// values() again for each entry, so nested groups are covered to any depth. A Fault tests true
// when something is wrong, and the first one found is handed straight up.
class Checking
{
public:
   Checking(const ZKMetaCntx &ctx, const Message &msg) : _ctx(ctx), _msg(msg) {}

   Fault values(const MessageBase &record) const;
   // `where` serves only the fault's text; it has no part in which fields are looked for.
   Fault required(const MessageBase &record, const Where &where) const;

private:
   Fault value(const MessageBase &record, unsigned index) const;
   Fault entries_values(const GroupBase &group) const;

   const ZKMetaCntx &_ctx;
   const Message &_msg;
};

Fault Checking::value(const MessageBase &record, unsigned index) const
{
   const FieldTrait &trait = record.layout()->trait(index);
   const unsigned tag = trait._fnum;
   const std::string_view text = RecordAccess::text(record, index);
   // This comes first because the checks below read text[0], both in well_formed() and in the
   // character set test, and so need at least one character.
   if (text.empty())
      return make_fault(RejectReason::tag_specified_without_a_value, tag, field_label(_ctx, tag) + " has no value");
   if (!well_formed(trait._ftype, text))
      return make_fault(RejectReason::incorrect_data_format, tag,
                        field_label(_ctx, tag) + " is " + quoted(text) + ", not of type " + type_name(trait._ftype));
   bool in_realm = true;
   // One-character types try the context's bit set first. When it gives null, as for every other
   // type here, the test falls through to the realm of the field's entry.
   if (const std::uint64_t *set = trait._ftype == FieldTrait::ft_char || trait._ftype == FieldTrait::ft_Boolean
                                     ? _ctx.character_set(tag)
                                     : nullptr)
   {
      // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
      const unsigned char c = static_cast<unsigned char>(text[0]); // one character, as its format is
      // One bit a character, 64 to a word: 'Y' is 89, so it is bit 25 of set[1].
      in_realm = (set[c / 64] >> (c % 64)) & 1;
   }
   else if (const FieldTable::Entry *entry = _ctx.field(tag))
      in_realm = !entry->_realm || permitted(*entry->_realm, trait._ftype, text);
   // A field without an entry, or whose entry has no realm, keeps in_realm true and so passes with
   // any well-formed value.
   if (!in_realm)
      return make_fault(RejectReason::value_is_incorrect, tag,
                        field_label(_ctx, tag) + " is " + quoted(text) + ", which is not one of its values");
   return Fault();
}

Fault Checking::entries_values(const GroupBase &group) const
{
   for (std::size_t i = 0; i < group.size(); ++i)
      if (Fault fault = values(RecordAccess::entry(group, i)))
         return fault;
   return Fault();
}

Fault Checking::values(const MessageBase &record) const
{
   // A record without a layout has no fields to walk, so it counts as faultless here.
   if (!record.layout())
      return Fault();
   const Index &layout = *record.layout();
   for (const std::uint16_t index : RecordAccess::arrival(record))
   {
      const FieldTrait &trait = layout.trait(index);
      // Skipped before value() is called, so not even an empty text is reported for these fields.
      if (trait.has(FieldTrait::preamble)) // the framing, which decoding checks
         continue;
      // The count field's own value is judged before the entries it announces, so a malformed
      // count is reported ahead of any fault inside the group.
      if (Fault fault = value(record, index))
         return fault;
      if (trait.has(FieldTrait::is_group))
         if (const GroupBase *group = RecordAccess::group(record, index))
            if (Fault fault = entries_values(*group))
               return fault;
   }
   // entries added to a group whose count field is not set, as a message built
   // (not decoded) has them
   for (unsigned k = 0; RecordAccess::uncounted(record) && k < layout.checked_count(); ++k)
   {
      const unsigned index = layout.checked()[k];
      // A group whose count field is set is left out, so that its entries are not walked a second
      // time after the loop above.
      if (!layout.trait(index).has(FieldTrait::is_group) || RecordAccess::has(record, index))
         continue;
      if (const GroupBase *group = RecordAccess::group(record, index))
         if (Fault fault = entries_values(*group))
            return fault;
   }
   return Fault();
}

Fault Checking::required(const MessageBase &record, const Where &where) const
{
   if (!record.layout())
      return Fault();
   const Index &layout = *record.layout();
   for (unsigned k = 0; k < layout.checked_count(); ++k)
   {
      const unsigned index = layout.checked()[k];
      const FieldTrait &trait = layout.trait(index);
      // For a group this is only whether the count field is set; the entries can still make it
      // present below.
      bool present = RecordAccess::has(record, index);
      if (trait.has(FieldTrait::is_group) && (present || RecordAccess::uncounted(record)))
         if (const GroupBase *group = RecordAccess::group(record, index))
         {
            // Entries stand in for a missing count field, so a mandatory group built without its
            // count is not reported as missing.
            present = present || !group->empty();
            // Entries are searched before the group's own absence is judged and before later
            // fields, which keeps the faults in the schema's order. With i at 1, the text says
            // "entry 2".
            for (std::size_t i = 0; i < group->size(); ++i)
               if (Fault fault = required(RecordAccess::entry(*group, i), Where{nullptr, trait._fnum, i + 1}))
                  return fault;
         }
      if (!present && trait.has(FieldTrait::mandatory))
      {
         const std::string in =
            where.section     ? std::string(where.section)
            : where.group_tag ? "entry " + std::to_string(where.entry) + " of " + field_label(_ctx, where.group_tag)
                              : message_label(_ctx, _msg.msgtype());
         return make_fault(RejectReason::required_tag_missing, trait._fnum,
                           field_label(_ctx, trait._fnum) + " in " + in);
      }
   }
   return Fault();
}

} // namespace

Fault validate(const Message &msg)
{
   const ZKMetaCntx *ctx = msg.context();
   // Tested first because everything below dereferences the context and the header.
   if (!ctx || !RecordAccess::header(msg))
      return make_fault(RejectReason::invalid_msgtype, tag_msgtype,
                        "a message object without fields that no context made or filled");
   const Checking checking(*ctx, msg);
   const MessageBase &header = *RecordAccess::header(msg), &trailer = *RecordAccess::trailer(msg);
   // The cast gives the list a single element type; without it the braces would mix pointers to
   // MessageBase and to Message and would not compile.
   for (const MessageBase *record : {&header, static_cast<const MessageBase *>(&msg), &trailer})
      if (Fault fault = checking.values(*record))
         return fault;
   // Placed between the two kinds of check: a bad value anywhere in the message is reported rather
   // than the decode's fault, and that fault rather than a missing field.
   if (const Fault &fault = RecordAccess::fault(msg))
      return fault;
   if (Fault fault = checking.required(header, Where{"the header", 0, 0}))
      return fault;
   if (Fault fault = checking.required(msg, Where{nullptr, 0, 0}))
      return fault;
   return checking.required(trailer, Where{"the trailer", 0, 0});
}

} // namespace codec
} // namespace ZELK
