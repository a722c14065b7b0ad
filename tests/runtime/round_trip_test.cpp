// The round trips of a published schema, reached through its context alone
// (ZKC_ROUND_TRIP_NS names its namespace): a message of every type with every
// field set to a valid value of its type and its permitted values, and every
// repeating group with two entries, encoded, decoded, validated and encoded
// again to the same bytes; and one fault of each kind planted into such
// messages, each getting its SessionRejectReason and RefTagID.

#include <zelk/decode.hpp>
#include <zelk/encode.hpp>
#include <zelk/message.hpp>
#include <zelk/validate.hpp>

#include "runtime/framing.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#ifndef ZKC_ROUND_TRIP_NS
#error "ZKC_ROUND_TRIP_NS must name the schema namespace"
#endif

// ZKC_CAT passes its arguments on to a second macro so that they are expanded before ## pastes
// them. Pasting at once would join the macro's own name. With ZKC_ROUND_TRIP_NS defined as RT,
// ZKC_CTX becomes RT_ctx.
#define ZKC_CAT2(a, b) a##b
#define ZKC_CAT(a, b) ZKC_CAT2(a, b)
#define ZKC_CTX ZKC_CAT(ZKC_ROUND_TRIP_NS, _ctx)

#if defined(__clang__)
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
namespace ZELK {
// The schema's only entry point used here, so no generated header is included. With C linkage the
// function is found by its name alone, whichever namespace it was defined in. It returns a
// reference to a C++ type, which is what the warning turned off above is about.
extern "C" const ZKMetaCntx &ZKC_CTX();
}

namespace {

using namespace ZELK;
using Index = FieldTrait_Hash_Array;

const ZKMetaCntx &schema() { return ZELK::ZKC_CTX(); }

bool is_data(unsigned type) { return type == FieldTrait::ft_data || type == FieldTrait::ft_XMLData; }

/// The text of the realm's value at `i`.
std::string realm_value(const RealmBase &realm, std::size_t i)
{
   // The realm's values sit behind an untyped pointer, and the field type alone decides the cast.
   // The two range tests rely on the order of the enumerators: ft_int to ft_DayOfMonth are read as
   // int, ft_float to ft_Percentage as double. A type added inside a range takes on that range's
   // cast. `i` must be below `_sz`, which isn't checked.
   const unsigned type = realm._ftype;
   if (type >= FieldTrait::ft_int && type <= FieldTrait::ft_DayOfMonth)
      return std::to_string(static_cast<const int *>(realm._dataset)[i]);
   if (type == FieldTrait::ft_char || type == FieldTrait::ft_Boolean)
      return std::string(1, static_cast<const char *>(realm._dataset)[i]);
   if (type >= FieldTrait::ft_float && type <= FieldTrait::ft_Percentage)
   {
      // The codec's own printing is used because std::to_string gives a double six decimals, 0.5
      // as "0.500000".
      std::string text;
      codec::print_value(text, static_cast<const double *>(realm._dataset)[i]);
      return text;
   }
   // The remaining types are all read as an array of C strings.
   return static_cast<const char *const *>(realm._dataset)[i];
}

/// A valid value of a field with no permitted values, by its type.
std::string typed_value(unsigned type)
{
   // The texts are chosen to pass the validator's format checks while reaching less common forms:
   // a negative number, a leap day, milliseconds, a zone offset, a month with its week, two values
   // separated by a space.
   switch (type)
   {
   case FieldTrait::ft_int: return "-12";
   // Used for a Length that has no data field right after it; fill() replaces it with the real
   // size otherwise.
   case FieldTrait::ft_Length: return "4";
   case FieldTrait::ft_TagNum: return "55";
   case FieldTrait::ft_SeqNum: return "77";
   case FieldTrait::ft_NumInGroup: return "1";
   case FieldTrait::ft_DayOfMonth: return "29";
   case FieldTrait::ft_char: return "C";
   case FieldTrait::ft_Boolean: return "Y";
   case FieldTrait::ft_float: return "-1.5";
   case FieldTrait::ft_Qty: return "100";
   case FieldTrait::ft_Price: return "12.25";
   case FieldTrait::ft_PriceOffset: return "-0.5";
   case FieldTrait::ft_Amt: return "1250.75";
   case FieldTrait::ft_Percentage: return "0.125";
   case FieldTrait::ft_MultipleCharValue: return "A B";
   case FieldTrait::ft_MultipleStringValue: return "AB CD";
   case FieldTrait::ft_Country: return "GB";
   case FieldTrait::ft_Currency: return "EUR";
   case FieldTrait::ft_Exchange: return "XLON";
   case FieldTrait::ft_MonthYear: return "202402w3";
   case FieldTrait::ft_UTCTimestamp: return "20240229-23:59:58.125";
   case FieldTrait::ft_UTCTimeOnly: return "23:59:58.125";
   case FieldTrait::ft_UTCDateOnly: return "20240229";
   case FieldTrait::ft_LocalMktDate: return "20240301";
   case FieldTrait::ft_TZTimeOnly: return "10:15:30+01:00";
   case FieldTrait::ft_TZTimestamp: return "20240229-10:15:30Z";
   case FieldTrait::ft_data: return "data";
   // Holds an '=' of its own but no SOH, so Fields can still split the encoded message at its
   // delimiters.
   case FieldTrait::ft_XMLData: return "<x a='1'/>";
   case FieldTrait::ft_Tenor: return "M3";
   case FieldTrait::ft_Language: return "en";
   default: return "text";
   }
}

/// A valid value of the field: one of its permitted values (the lower bound of a
/// range; two of them for a multiple value), else one of its type.
std::string valid_value(const FieldTrait &trait, std::size_t variant)
{
   // An undefined tag, a field without a realm and an empty realm all fall back to the type's
   // text. Ruling out the empty realm here also keeps the remainder at the end from dividing by
   // zero.
   const FieldTable::Entry *entry = schema().field(trait._fnum);
   const RealmBase *realm = entry ? entry->_realm : nullptr;
   if (!realm || realm->_sz == 0)
      return typed_value(trait._ftype);
   if (realm->_dtype == RealmBase::dt_range)
      return realm_value(*realm, 0);
   // The first and the last value are joined with a space, so that the text holds two different
   // ones. A realm of one value gives just that one.
   if (trait._ftype == FieldTrait::ft_MultipleCharValue || trait._ftype == FieldTrait::ft_MultipleStringValue)
      return realm->_sz > 1 ? realm_value(*realm, 0) + " " + realm_value(*realm, realm->_sz - 1)
                            : realm_value(*realm, 0);
   // The variant walks through the set and wraps around: with three values, variant 7 takes index
   // 1. Different messages, entries and fields so reach different values.
   return realm_value(*realm, variant % realm->_sz);
}

/// Every field of the record set, every group with two entries, set likewise;
/// a Length field right before a data field gives that field's length.
void fill(MessageBase &record, std::size_t variant)
{
   if (!record.layout()) // a message without fields
      return;
   const Index &layout = *record.layout();
   // Ranks give the traits' order in a message, while trait() wants an index, hence the step
   // through at_rank(). The Length test below needs rank order, as it looks at the next field.
   for (unsigned rank = 0; rank < layout.count(); ++rank)
   {
      const unsigned index = layout.at_rank(rank);
      const FieldTrait &trait = layout.trait(index);
      if (trait.has(FieldTrait::preamble)) // the framing: the encoding's
         continue;
      // Only the entries are added and the count is never set, because the encoder works it out
      // from them. Two entries make the decoder find where one ends and the next begins, and their
      // variants differ by one. The recursion fills nested groups the same way.
      if (trait.has(FieldTrait::is_group))
      {
         GroupBase *group = record.find_group(trait._fnum);
         // ASSERT leaves only this call of fill(); the caller goes on with its other records.
         ASSERT_NE(group, nullptr) << trait._fnum;
         for (std::size_t entry = 0; entry < 2; ++entry)
            fill(group->add(), variant + entry + 1);
         continue;
      }
      std::string value = valid_value(trait, variant + rank);
      // The size is taken from the text the data field will get on the next turn, so the variant
      // must be the same, variant + rank + 1. For the XMLData text above the Length becomes "10".
      // Any other number would make the decoder end the data at the wrong byte.
      if (trait._ftype == FieldTrait::ft_Length && rank + 1 < layout.count() &&
          is_data(layout.trait(layout.at_rank(rank + 1))._ftype))
         value = std::to_string(valid_value(layout.trait(layout.at_rank(rank + 1)), variant + rank + 1).size());
      // set_text takes any field as text, so a single call serves all the types; false means that
      // the record didn't accept it.
      ASSERT_TRUE(record.set_text(trait._fnum, value)) << trait._fnum;
   }
}

/// A message of the type at `index` of the message table, filled.
std::unique_ptr<Message> filled(std::size_t index)
{
   // A null from make_at is handed on, so the caller has to check it. The index also serves as the
   // variant, which makes neighbouring messages start at different permitted values.
   std::unique_ptr<Message> msg = schema().make_at(index);
   if (!msg)
      return msg;
   fill(msg->header(), index);
   fill(*msg, index);
   fill(msg->trailer(), index);
   return msg;
}

std::string shown(std::string bytes)
{
   for (char &c : bytes)
      if (c == '\001')
         c = '|';
   return bytes;
}

std::string verdict(const codec::Fault &fault)
{
   return fault ? std::to_string(fault.code()) + " " + std::to_string(fault.tag) + " " + fault.text : "ok";
}

TEST(RoundTrip, EveryMessageComesBackByteForByte)
{
   const ZKMetaCntx &ctx = schema();
   codec::Decoder decoder(ctx);
   std::size_t messages = 0, bytes = 0, failures = 0;
   for (std::size_t i = 0; i < ctx._bme._sz; ++i)
   {
      // The table also lists entries marked as records, which aren't messages to be sent by
      // themselves.
      if (ctx._bme._pairs[i].second._is_record)
         continue;
      const std::string type = ctx._bme._pairs[i].first;
      std::unique_ptr<Message> built = filled(i);
      ASSERT_NE(built, nullptr) << type;
      const std::string first = codec::encode(*built);
      codec::Fault fault = codec::validate(*built);
      // The message belongs to the decoder and is not deleted here. It is validated and encoded
      // again before the next turn decodes another.
      const Message *read = decoder.decode(first, fault);
      if (read)
         fault = codec::validate(*read);
      // A message that couldn't be decoded leaves this empty, which differs from `first`, so it
      // counts as a failure.
      const std::string again = read ? codec::encode(*read) : std::string();
      if (fault || again != first)
      {
         // Only the first ten failures are printed in full, to keep the output readable when a
         // change breaks the whole schema; the count goes on and is checked after the loop.
         if (++failures <= 10)
            ADD_FAILURE() << type << ": " << verdict(fault) << "\n  built:   " << shown(first)
                          << "\n  decoded: " << shown(again);
         continue;
      }
      ++messages;
      bytes += first.size();
   }
   EXPECT_EQ(failures, 0u);
   // Without this, a table with no messages would pass with nothing tested.
   EXPECT_GT(messages, 0u);
   std::printf("round trips: %zu messages, %zu bytes, each back byte for byte\n", messages, bytes);
}

/// A message's fields as text, to plant faults in and frame again.
struct Fields
{
   // Positions 0 to 2 are BeginString, BodyLength and MsgType, 3 is the next header field, and the
   // last is the CheckSum. The planting code relies on these positions.
   std::vector<std::pair<std::string, std::string>> list; // tag, value, BeginString to CheckSum
   std::size_t body = 0;                                  // the first after the header

   explicit Fields(const std::string &bytes, const MessageBase &header)
   {
      std::size_t at = 0;
      while (at < bytes.size())
      {
         // The first '=' after the tag splits the field, so a value may hold more of them. Each
         // field has to end with SOH and no value may contain one; the texts of typed_value() keep
         // to that.
         const std::size_t equals = bytes.find('=', at), end = bytes.find('\001', at);
         list.emplace_back(bytes.substr(at, equals - at), bytes.substr(equals + 1, end - equals - 1));
         at = end + 1;
      }
      // Starts after MsgType and moves on while the tags belong to the header. What follows is the
      // body, or the trailer for a message with an empty body.
      body = 3;
      while (body < list.size() && in_header(header, tag(body)))
         ++body;
   }
   /// Whether the header has the field, in its groups' entries too.
   static bool in_header(const MessageBase &record, unsigned tag_of)
   {
      const Index &layout = *record.layout();
      if (layout.find(tag_of) != Index::npos)
         return true;
      // Looking into the first entry is enough, since fill() gives each group two entries with all
      // their fields, nested groups included. The header must have a layout, as it is used without
      // a check.
      for (unsigned i = 0; i < layout.count(); ++i)
         if (const GroupBase *group =
                layout.trait(i).has(FieldTrait::is_group) ? record.find_group(layout.trait(i)._fnum) : nullptr)
            if (!group->empty() && in_header((*group)[0], tag_of))
               return true;
      return false;
   }
   // std::stoul throws for a text that isn't a number, so this mustn't be called on a planted tag
   // such as "4x".
   unsigned tag(std::size_t i) const { return static_cast<unsigned>(std::stoul(list[i].first)); }
   std::size_t find(unsigned tag_of) const
   {
      for (std::size_t i = 0; i < list.size(); ++i)
         if (tag(i) == tag_of)
            return i;
      // The list's size stands for "not found", here and in plain_body_field().
      return list.size();
   }
   /// The fields between BodyLength and CheckSum, framed afresh.
   std::string framed() const
   {
      std::string fields;
      // Leaves out BeginString, BodyLength and the CheckSum, the last two being worked out anew. A
      // planted field is then the only fault, and the framing around it is right.
      for (std::size_t i = 2; i + 1 < list.size(); ++i)
         fields += list[i].first + "=" + list[i].second + "\001";
      return rttest::framed(list[0].second, fields);
   }
};

/// Plants a fault into the first message in which `plant` finds a place for it
/// (it changes the fields and gives the expected tag, or returns false).
void planted(
   const char *kind, int code, const std::function<bool(const Message &, Fields &, unsigned &)> &plant,
   const std::function<std::string(const Fields &)> &frame = [](const Fields &f) { return f.framed(); })
{
   const ZKMetaCntx &ctx = schema();
   codec::Decoder decoder(ctx);
   for (std::size_t i = 0; i < ctx._bme._sz; ++i)
   {
      if (ctx._bme._pairs[i].second._is_record)
         continue;
      std::unique_ptr<Message> msg = filled(i);
      Fields fields(codec::encode(*msg), msg->header());
      unsigned tag = 0;
      // Types that offer no place for this fault are passed over. The first that does is tested,
      // and the search ends there.
      if (!plant(*msg, fields, tag))
         continue;
      codec::Fault fault;
      // A fault found while decoding gives no message and is kept as it is; validation runs only
      // on a message that was read. A planted fault may therefore be found by either step.
      if (const Message *read = decoder.decode(frame(fields), fault))
         fault = codec::validate(*read);
      EXPECT_EQ(fault.code(), code) << kind << " in " << ctx._bme._pairs[i].first << ": " << verdict(fault);
      EXPECT_EQ(fault.tag, tag) << kind << " in " << ctx._bme._pairs[i].first << ": " << verdict(fault);
      std::printf("%s in %s: %s\n", kind, ctx._bme._pairs[i].second._name, verdict(fault).c_str());
      return;
   }
   // A fault that fits no message of the schema fails the test instead of being skipped silently.
   ADD_FAILURE() << "no message to plant " << kind << " in";
}

/// The body's first field that is no group count, Length or data field, at its top level.
std::size_t plain_body_field(const Message &msg, const Fields &fields)
{
   for (std::size_t i = fields.body; i + 1 < fields.list.size(); ++i)
   {
      // The search ends at the first tag that isn't in the message's own layout. With
      // "11=a|453=2|448=b" it returns 11. With "453=2|448=b" it passes over the count, stops at
      // 448 and finds nothing.
      const unsigned index = msg.layout() ? msg.layout()->find(fields.tag(i)) : Index::npos;
      if (index == Index::npos)
         return fields.list.size(); // the groups' entries, or the trailer
      const FieldTrait &trait = msg.layout()->trait(index);
      // Emptying or doubling a count or a Length would upset the reading of the fields after it
      // and might give another reason than the planted one.
      if (!trait.has(FieldTrait::is_group) && trait._ftype != FieldTrait::ft_Length && !is_data(trait._ftype))
         return i;
   }
   return fields.list.size();
}

/// The trait of the body's field `tag`, or null.
const FieldTrait *body_trait(const Message &msg, unsigned tag)
{
   // Null for a field inside a group's entry as well, since only the message's top level is
   // searched.
   const unsigned index = msg.layout() ? msg.layout()->find(tag) : Index::npos;
   return index == Index::npos ? nullptr : &msg.layout()->trait(index);
}

TEST(RoundTrip, EachPlantedFaultGetsItsReasonAndTag)
{
   const ZKMetaCntx &ctx = schema();
   planted("a tag of letters", 0, [](const Message &, Fields &f, unsigned &tag) {
      // Put right after MsgType. The expected tag is 0 because the letters give no number to
      // report.
      f.list.insert(f.list.begin() + 3, {"4x", "1"});
      tag = 0;
      return true;
   });
   planted("a missing required field", 1, [](const Message &msg, Fields &f, unsigned &tag) {
      for (std::size_t i = f.body; i + 1 < f.list.size(); ++i)
      {
         const FieldTrait *trait = body_trait(msg, f.tag(i));
         // A count or a Length is not removed, as entries or data would be left without it. The
         // find() test takes only a tag's first occurrence in the message. The tag is noted before
         // the erase, after which position i holds the next field.
         if (trait && trait->has(FieldTrait::mandatory) && !trait->has(FieldTrait::is_group) &&
             trait->_ftype != FieldTrait::ft_Length && f.find(f.tag(i)) == i)
         {
            tag = f.tag(i);
            f.list.erase(f.list.begin() + i);
            return true;
         }
      }
      return false;
   });
   planted("a field of another message", 2, [&ctx](const Message &msg, Fields &f, unsigned &tag) {
      for (std::size_t i = 0; i < ctx._be._sz; ++i)
      {
         const unsigned number = ctx._be._pairs[i].first;
         // Takes the first field that the schema defines but for which this message has no record.
         // Its value "1" need not suit the field's type, since reason 2 is expected whatever the
         // value.
         if (!msg.record_of(number))
         {
            tag = number;
            f.list.insert(f.list.begin() + f.body, {std::to_string(number), "1"});
            return true;
         }
      }
      return false;
   });
   planted("an undefined tag", 3, [&ctx](const Message &, Fields &f, unsigned &tag) {
      // The loop has no body because it counts in the output parameter itself and leaves the first
      // undefined number there: with 1 to 3 defined and 4 not, the result is 4.
      for (tag = 1; ctx.field(tag); ++tag)
      {
      }
      f.list.insert(f.list.begin() + f.body, {std::to_string(tag), "1"});
      return true;
   });
   planted("an empty value", 4, [](const Message &msg, Fields &f, unsigned &tag) {
      const std::size_t i = plain_body_field(msg, f);
      if (i == f.list.size())
         return false;
      tag = f.tag(i);
      f.list[i].second.clear();
      return true;
   });
   planted("a value not permitted", 5, [&ctx](const Message &msg, Fields &f, unsigned &tag) {
      for (std::size_t i = f.body; i + 1 < f.list.size(); ++i)
      {
         const FieldTrait *trait = body_trait(msg, f.tag(i));
         const FieldTable::Entry *entry = ctx.field(f.tag(i));
         if (!trait || trait->has(FieldTrait::is_group) || !entry || !entry->_realm ||
             entry->_realm->_dtype != RealmBase::dt_set)
            continue;
         std::string wrong;
         if (trait->_ftype == FieldTrait::ft_char)
         {
            // Tries letters only, leaving out the punctuation that lies between 'Z' and 'a' in
            // ASCII, and takes the first that isn't in the set.
            for (char c = 'A'; c <= 'z' && wrong.empty(); ++c)
            {
               bool taken = false;
               for (std::size_t v = 0; v < entry->_realm->_sz; ++v)
                  taken = taken || static_cast<const char *>(entry->_realm->_dataset)[v] == c;
               if (!taken && (c <= 'Z' || c >= 'a'))
                  wrong = std::string(1, c);
            }
         }
         else if (trait->_ftype == FieldTrait::ft_int)
            wrong = std::to_string(static_cast<const int *>(entry->_realm->_dataset)[entry->_realm->_sz - 1] + 1);
         else if (trait->_ftype == FieldTrait::ft_string)
            wrong = "NOT_A_VALUE_OF_IT";
         // Types without a branch above leave the text empty, and the search goes on to the next
         // field.
         if (wrong.empty())
            continue;
         tag = f.tag(i);
         f.list[i].second = wrong;
         return true;
      }
      return false;
   });
   planted("a value not of its type", 6, [](const Message &msg, Fields &f, unsigned &tag) {
      for (std::size_t i = f.body; i + 1 < f.list.size(); ++i)
      {
         const FieldTrait *trait = body_trait(msg, f.tag(i));
         if (trait && !trait->has(FieldTrait::is_group) &&
             (trait->_ftype == FieldTrait::ft_int || trait->_ftype == FieldTrait::ft_Qty ||
              trait->_ftype == FieldTrait::ft_Price || trait->_ftype == FieldTrait::ft_UTCTimestamp))
         {
            tag = f.tag(i);
            // "x1" is neither a number nor a timestamp, so one text serves all four types. Reason
            // 6 is expected even where the field also has permitted values.
            f.list[i].second = "x1";
            return true;
         }
      }
      return false;
   });
   planted("an unknown MsgType", 11, [](const Message &, Fields &f, unsigned &tag) {
      f.list[2].second = "ZZZZ9";
      tag = 35;
      return true;
   });
   planted("a field twice", 13, [](const Message &msg, Fields &f, unsigned &tag) {
      const std::size_t i = plain_body_field(msg, f);
      if (i == f.list.size())
         return false;
      tag = f.tag(i);
      f.list.insert(f.list.begin() + i + 1, f.list[i]);
      return true;
   });
   planted("a header field in the body", 14, [](const Message &msg, Fields &f, unsigned &tag) {
      const std::size_t i = plain_body_field(msg, f);
      if (i == f.list.size())
         return false;
      const auto moved = f.list[3]; // the header's first field after MsgType
      tag = f.tag(3);
      // Inserting before erasing keeps i valid, as position 3 lies before it. The field is moved
      // and not copied, since a copy would also be a field twice. It goes after a body field,
      // because right after the header it would still be read as part of it.
      f.list.insert(f.list.begin() + i + 1, moved);
      f.list.erase(f.list.begin() + 3);
      return true;
   });
   planted("a group entry not beginning with its first field", 15, [](const Message &msg, Fields &f, unsigned &tag) {
      for (std::size_t i = f.body; i + 3 < f.list.size(); ++i)
      {
         const FieldTrait *trait = body_trait(msg, f.tag(i));
         const GroupBase *group = trait && trait->has(FieldTrait::is_group) ? msg.find_group(f.tag(i)) : nullptr;
         // Positions i + 1 and i + 2 must be two different fields of the first entry. An entry
         // with a single field is followed by the same tag again and is passed over. After the
         // swap "453=2|448=a|447=b" reads "453=2|447=b|448=a", and 447 is the tag expected.
         if (group && !group->empty() && f.list[i + 1].first != f.list[i + 2].first &&
             (*group)[0].layout()->find(f.tag(i + 2)) != Index::npos)
         {
            tag = f.tag(i + 2);
            std::swap(f.list[i + 1], f.list[i + 2]);
            return true;
         }
      }
      return false;
   });
   planted("a group's count too high", 16, [](const Message &msg, Fields &f, unsigned &tag) {
      for (std::size_t i = f.body; i + 1 < f.list.size(); ++i)
      {
         const FieldTrait *trait = body_trait(msg, f.tag(i));
         if (trait && trait->has(FieldTrait::is_group))
         {
            tag = f.tag(i);
            // fill() adds two entries to each group, so 3 is one too many, and the fault is
            // expected at the count's own tag.
            f.list[i].second = "3";
            return true;
         }
      }
      return false;
   });
   // the framing
   planted(
      "a CheckSum wrong", 5, [](const Message &, Fields &, unsigned &tag) { return tag = 10, true; },
      [](const Fields &f) {
         std::string bytes = f.framed();
         // The message ends with SOH, so the last but one byte is the CheckSum's last digit. 127
         // becomes 128 and 129 becomes 120: always another number, still of three digits.
         char &digit = bytes[bytes.size() - 2];
         digit = digit == '9' ? '0' : char(digit + 1);
         return bytes;
      });
   planted(
      "a BodyLength wrong", 5, [](const Message &, Fields &, unsigned &tag) { return tag = 9, true; },
      [](const Fields &f) {
         std::string bytes = f.framed();
         // The SOH before "9=" makes sure that the tag is matched and not the end of another one;
         // three bytes further on the number starts. The CheckSum stays that of the old digits, so
         // the expected tag 9 also shows that BodyLength is checked first.
         const std::size_t at = bytes.find("\0019=") + 3, end = bytes.find('\001', at);
         bytes.replace(at, end - at, std::to_string(std::stoul(bytes.substr(at, end - at)) + 1));
         return bytes;
      });
   // Cuts the message after its first SOH, which removes BeginString. The fault is expected at the
   // missing 8, not at the 9 that took its place.
   planted(
      "BodyLength first", 14, [](const Message &, Fields &, unsigned &tag) { return tag = 8, true; },
      [](const Fields &f) { return f.framed().substr(f.framed().find('\001') + 1); });
}

} // namespace
