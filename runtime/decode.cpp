// Decoding one message's bytes into its message object: the framing, then each
// field into the record it belongs to (header, body, trailer, or the current
// entry of an open repeating group), stopping at the first fault.

#include <zelk/decode.hpp>

#include "decimal_text.hpp"
#include "faults.hpp"
#include "record_access.hpp"
#include "wire.hpp"

#include <cstring>

namespace ZELK {
namespace codec {

namespace {

using Index = FieldTrait_Hash_Array;

/// The framing fields of a message.
struct Frame
{
   // The framing views below point into these caller's bytes, so subtracting this pointer from a
   // view gives an offset that is equally valid in the message's own copy.
   const char *start; // of the bytes
   std::string_view begin_string, body_length, msgtype, check_sum;
   std::size_t fields;   // offset of the first field after MsgType
   // Also the end of the loop in Reading::fields() and the number of bytes given to checksum().
   std::size_t check_at; // offset of the CheckSum field
};

/// The field at `at`: its tag text (before '=') and value (up to the next
/// delimiter or the end); `at` moves past the delimiter. False when there is
/// no '=' before the next delimiter.
bool next_field(std::string_view bytes, std::size_t &at, std::string_view &tag, std::string_view &value)
{
   // find gives npos, the largest size_t, when no delimiter is left, so min turns that into the
   // end of the bytes.
   const std::size_t end = std::min(bytes.find(soh, at), bytes.size());
   const std::size_t equals = bytes.find('=', at);
   // An '=' at or past `end` belongs to a later field: in "35", SOH, "49=A" the first field has
   // none of its own.
   if (equals == std::string_view::npos || equals >= end)
      return false;
   tag = bytes.substr(at, equals - at);
   value = bytes.substr(equals + 1, end - equals - 1);
   // When no delimiter ended the field this is one past the size. The next call still works,
   // because find from there gives npos and the call returns false before any substr.
   at = end + 1;
   return true;
}

// The caller checks first that the text is digits, nine at most: 999999999 fits a 32-bit unsigned,
// while ten digits could wrap around. Empty text would give 0.
unsigned small_number(std::string_view digits)
{
   unsigned value = 0;
   for (char c : digits)
      value = value * 10 + unsigned(c - '0');
   return value;
}

/// The framing, in its order: BeginString, BodyLength and MsgType first, CheckSum last, then their values.
Fault read_frame(const ZKMetaCntx &ctx, std::string_view bytes, Frame &frame)
{
   frame.start = bytes.data();
   std::size_t at = 0;
   std::string_view tag;
   // Tags are compared as text here, not as numbers, so "08=" is refused too.
   if (!next_field(bytes, at, tag, frame.begin_string) || tag != "8")
      return make_fault(RejectReason::tag_specified_out_of_required_order, tag_begin_string,
                        "BeginString (8) must be the message's first field");
   if (frame.begin_string != ctx._beginStr)
      return make_fault(RejectReason::value_is_incorrect, tag_begin_string,
                        "BeginString (8) is " + quoted(frame.begin_string) + ", the schema's is " +
                           quoted(ctx._beginStr));
   if (!next_field(bytes, at, tag, frame.body_length) || tag != "9")
      return make_fault(RejectReason::tag_specified_out_of_required_order, tag_body_length,
                        "BodyLength (9) must be the message's second field");
   // The limit of nine digits is what small_number needs further down.
   if (!digit_text(frame.body_length) || frame.body_length.size() > 9)
      return make_fault(RejectReason::incorrect_data_format, tag_body_length,
                        "BodyLength (9) is " + quoted(frame.body_length) + ", not a number of bytes");
   // BodyLength counts from here, the first byte of the MsgType field, so the offset is taken
   // before next_field moves `at` on.
   const std::size_t body = at;
   if (!next_field(bytes, at, tag, frame.msgtype) || tag != "35")
      return make_fault(RejectReason::tag_specified_out_of_required_order, tag_msgtype,
                        "MsgType (35) must be the message's third field");
   if (frame.msgtype.empty())
      return make_fault(RejectReason::tag_specified_without_a_value, tag_msgtype, "MsgType (35) has no value");
   frame.fields = at;

   // the last field, after the last delimiter but the one that ends it
   const std::size_t last = bytes.size() >= 2 ? bytes.rfind(soh, bytes.size() - 2) : std::string_view::npos;
   // `last + 1 < frame.fields` refuses a message whose last field is still one of the first three.
   // Equality is allowed: CheckSum may follow MsgType directly. Once this passes, the byte before
   // CheckSum is known to be a delimiter, which the scans in Reading::fields() rely on to stop.
   if (bytes.empty() || bytes.back() != soh || last == std::string_view::npos || last + 1 < frame.fields ||
       bytes.compare(last + 1, 3, "10=") != 0)
      return make_fault(RejectReason::tag_specified_out_of_required_order, tag_check_sum,
                        "CheckSum (10) must be the message's last field, ended by the delimiter");
   frame.check_at = last + 1;
   // The 4 is "10=" and the closing delimiter: a last field "10=123" with its SOH has 7 bytes,
   // which leaves 3 for the value. The check above ensures at least 4 bytes, so the subtraction
   // cannot wrap.
   frame.check_sum = bytes.substr(frame.check_at + 3, bytes.size() - frame.check_at - 4);
   if (frame.check_sum.size() != 3 || !digit_text(frame.check_sum))
      return make_fault(RejectReason::incorrect_data_format, tag_check_sum,
                        "CheckSum (10) is " + quoted(frame.check_sum) + ", not three digits");
   // The delimiter before CheckSum is counted: with "35=0" and its SOH as the whole body, this is
   // 5.
   const std::size_t counted = frame.check_at - body;
   // Compared as numbers, so leading zeros do no harm: "005" matches 5.
   if (small_number(frame.body_length) != counted)
      return make_fault(RejectReason::value_is_incorrect, tag_body_length,
                        "BodyLength (9) is " + std::string(frame.body_length) + ", the message has " +
                           std::to_string(counted) + " bytes from MsgType (35) to CheckSum (10)");
   const unsigned sum = checksum(bytes.data(), frame.check_at);
   if (small_number(frame.check_sum) != sum)
   {
      char expected[4];
      // Always three digits, zeros included: 183 gives '1', '8', '3', and 7 gives '0', '0', '7'.
      expected[0] = char('0' + sum / 100), expected[1] = char('0' + sum / 10 % 10), expected[2] = char('0' + sum % 10);
      expected[3] = 0;
      return make_fault(RejectReason::value_is_incorrect, tag_check_sum,
                        "CheckSum (10) is " + std::string(frame.check_sum) + ", the bytes before it give " + expected);
   }
   return Fault();
}

using Level = ReadLevel;

// The section only moves forward during a decode, which is how a header field after the body
// began, or a body field after the trailer began, is noticed.
enum class Section
{
   header,
   body,
   trailer
};

/// One decode: the message's records, the open levels, the place of the field
/// being read. Each step gives false when it meets a fault, which it keeps.
class Reading
{
public:
   // Members are initialized in the order of their declaration, so the bytes are kept before the
   // records are asked for. The header and trailer must have a layout, as theirs are dereferenced
   // unchecked; a message without one gets the empty layout, in which no tag is found.
   Reading(const ZKMetaCntx &ctx, Message &msg, std::string_view bytes, const Frame &frame)
      : _ctx(ctx), _msg(msg), _bytes(RecordAccess::keep(msg, bytes)), _frame(frame),
        _header(*RecordAccess::header(msg)), _trailer(*RecordAccess::trailer(msg)), _header_layout(*_header.layout()),
        _trailer_layout(*_trailer.layout()), _body_layout(msg.layout() ? msg.layout() : &no_fields()),
        _levels(RecordAccess::levels(msg))
   {
      // The vector lives in the message and may still hold levels from an earlier decode, for
      // instance one that stopped at a fault inside a group.
      _levels.clear();
      // The cast gives the list a single element type, as &_msg is a Message pointer. Each record
      // needs its buffer set because store_read is given offsets, not pointers.
      for (MessageBase *record : {&_header, static_cast<MessageBase *>(&_msg), &_trailer})
         RecordAccess::read_from(*record, _bytes);
   }

   /// The first fault, or none.
   Fault read();

private:
   // Where a field goes: its record, that record's layout and the field's index there. It is
   // filled only when the step that takes it succeeds. It copies pointers out of a Level, so it
   // stays usable when _levels grows or shrinks.
   struct Place
   {
      MessageBase *record;
      const Index *layout;
      unsigned index;
   };

   // An array cannot have zero elements, so there is one dummy trait and the layout is told to
   // count none of them.
   static const Index &no_fields()
   {
      static const FieldTrait none[1] = {{0, 0, 0, 0, 0}};
      static const Index layout(none, 0);
      return layout;
   }

   bool fields();
   bool place(unsigned tag, Place &where);
   /// In the group of `level`; `ended` when the group has no field `tag`.
   bool place_in_group(unsigned tag, Level &level, Place &where, bool &ended);
   bool place_in_section(unsigned tag, Place &where);
   /// Whether `record` has field `tag`: then `where` is its place, or, when it
   /// is set already, the fault says so.
   bool take(MessageBase &record, const Index &layout, unsigned tag, Place &where);
   // Only compares the number of entries with the declared one; removing the level is left to the
   // caller.
   bool close_group(const Level &level);
   bool open_group(const Place &where, std::string_view count);
   bool misplaced(unsigned tag);
   /// The fault of a field whose tag, at `start`, is no number of at most 9 digits followed by '='.
   bool bad_tag(std::size_t start);
   void store_framing();
   // Returns false so that a step can record the fault and stop in one statement, `return
   // fault(...)`.
   bool fault(RejectReason reason, unsigned tag, const std::string &detail)
   {
      _fault = make_fault(reason, tag, detail);
      return false;
   }
   bool twice(unsigned tag)
   {
      return fault(RejectReason::tag_appears_more_than_once, tag, field(tag) + " appears more than once");
   }

   std::string field(unsigned tag) const { return field_label(_ctx, tag); }
   std::string group_name(const Level &level) const { return field(level.count_tag); }

   const ZKMetaCntx &_ctx;
   Message &_msg;
   const char *const _bytes; // the message's copy
   // A reference to the caller's frame, which has to outlive this object.
   const Frame &_frame;
   MessageBase &_header, &_trailer;
   const Index &_header_layout, &_trailer_layout;
   const Index *const _body_layout;
   Section _section = Section::header;
   // The first element stands for the current section and stays until the end; those above it are
   // the open groups, innermost last.
   std::vector<Level> &_levels; // the message's, reused
   Fault _fault;
};

// Fields already checked by read_frame are stored from there, not parsed again. Storing them
// before the rest also marks them as set, so a second BeginString, BodyLength or MsgType later is
// reported by take() as a repeat. A field the header's layout lacks is skipped.
void Reading::store_framing()
{
   const Index &header = _header_layout;
   const unsigned framing[] = {tag_begin_string, tag_body_length, tag_msgtype};
   const std::string_view texts[] = {_frame.begin_string, _frame.body_length, _frame.msgtype};
   for (int i = 0; i < 3; ++i)
   {
      const unsigned index = header.find(framing[i]);
      if (index != Index::npos)
         RecordAccess::store_read(_header, index, texts[i].data() - _frame.start, texts[i].size());
   }
}

Fault Reading::read()
{
   store_framing();
   _levels.push_back(Level{&_header, &_header_layout, nullptr, 0, 0, 0});
   if (!fields())
      return std::move(_fault);
   // Groups that the end of the message leaves open are checked here, innermost first, since no
   // later field came to end them. Without this a group at the very end could have too few entries
   // unnoticed.
   while (_levels.size() > 1)
   {
      if (!close_group(_levels.back()))
         return std::move(_fault);
      _levels.pop_back();
   }
   // fields() stops before CheckSum, so its value is stored here: past the three bytes of "10=",
   // and three digits long as read_frame ensured.
   const unsigned check = _trailer_layout.find(tag_check_sum);
   if (check != Index::npos)
      RecordAccess::store_read(_trailer, check, _frame.check_at + 3, 3);
   return Fault();
}

bool Reading::fields()
{
   const char *const bytes = _bytes;
   std::size_t at = _frame.fields;
   // All bits set means that no usable length precedes. It cannot clash with a real one, which has
   // at most nine digits.
   std::uint64_t length_given = ~std::uint64_t(0); // of a Length field right before
   while (at < _frame.check_at)
   {
      // the tag: digits up to '=' (the delimiter before CheckSum stops the digits)
      const std::size_t start = at;
      unsigned tag = 0;
      // The subtraction is compared as unsigned, so a character below '0' becomes a huge number
      // and one test covers both ends of the range. The nine-digit limit keeps `tag` from
      // overflowing.
      for (unsigned digit; (digit = unsigned(bytes[at] - '0')) <= 9 && at - start < 9; ++at)
         tag = tag * 10 + digit;
      // Also catches a tag of ten digits or more: the loop stops after nine, and the byte there is
      // a digit instead of '='.
      if (bytes[at] != '=' || at == start || bytes[start] == '0')
         return bad_tag(start);
      ++at;
      Place where;
      // The place comes before the value, because the field's trait decides how the value is
      // delimited.
      if (!place(tag, where))
         return false;
      const FieldTrait &trait = where.layout->trait(where.index);

      // the value: a data field after its Length field is that many bytes
      std::size_t end;
      // Only a data field directly after a usable Length field is read by count; with a length of
      // 5 the value "a", SOH, "b=c" is taken whole. Any other value ends at the next delimiter,
      // which memchr is sure to find since one stands right before CheckSum.
      const bool sized = (trait._ftype == FieldTrait::ft_data || trait._ftype == FieldTrait::ft_XMLData) &&
                         length_given != ~std::uint64_t(0);
      if (sized)
      {
         end = at + length_given;
         // The length is checked before bytes[end] is read, and must leave room for the delimiter.
         // With `at` 100 and check_at 110, a length of 9 puts the delimiter at 109, the last byte
         // allowed, while 10 is refused.
         if (length_given >= _frame.check_at - at || bytes[end] != soh)
            return fault(RejectReason::incorrect_data_format, tag,
                         field(tag) + " is not followed by the delimiter after the " + std::to_string(length_given) +
                            " bytes its Length field gives");
      }
      else
         end = static_cast<const char *>(std::memchr(bytes + at, soh, _frame.check_at - at)) - bytes;
      const std::string_view value(bytes + at, end - at);
      RecordAccess::store_read(*where.record, where.index, at, end - at);
      at = end + 1;

      // Forgotten after every field, so a length applies to the very next field alone. A Length
      // value that is not a number is no fault here: it is stored, and a data field after it is
      // read up to the delimiter.
      length_given = ~std::uint64_t(0);
      if (trait._ftype == FieldTrait::ft_Length && digit_text(value) && value.size() <= 9)
         length_given = small_number(value);
      // Done after the count itself is stored; from the next field on, place() looks in the new
      // group first.
      if (trait.has(FieldTrait::is_group) && !open_group(where, value))
         return false;
   }
   return true;
}

// Scans the field again from its start to tell two faults apart: no '=' before the delimiter, or a
// tag text that is not acceptable, such as "", "035" or "3x". The fault carries tag 0, as there is
// no number to give.
bool Reading::bad_tag(std::size_t start)
{
   std::size_t end = start;
   while (end < _frame.check_at && _bytes[end] != '=' && _bytes[end] != soh)
      ++end;
   const std::string_view text(_bytes + start, end - start);
   if (end == _frame.check_at || _bytes[end] != '=')
      return fault(RejectReason::invalid_tag_number, 0, "the field " + quoted(text) + " has no '='");
   return fault(RejectReason::invalid_tag_number, 0, quoted(text) + " is no tag number (digits, not beginning with 0)");
}

bool Reading::place(unsigned tag, Place &where)
{
   // The closing CheckSum lies at check_at, which the loop in fields() never reaches, so one seen
   // here has come too early.
   if (tag == tag_check_sum)
      return fault(RejectReason::tag_specified_out_of_required_order, tag,
                   "CheckSum (10) must be the message's last field");
   // A field is tried in the innermost open group, then in each group around it, and last in the
   // section. A body field right after an entry of a nested group thus closes both groups, each
   // with its count checked.
   while (_levels.size() > 1)
   {
      bool ended = false;
      if (!place_in_group(tag, _levels.back(), where, ended))
         return false;
      if (!ended)
         return true;
      _levels.pop_back();
   }
   return place_in_section(tag, where);
}

bool Reading::place_in_group(unsigned tag, Level &level, Place &where, bool &ended)
{
   const unsigned index = level.layout->find(tag);
   if (index == Index::npos)
   {
      // the group ends before a field it does not have
      ended = true;
      // True here means the count was right, not that the field was placed; `ended` tells place()
      // to drop the level and try the next one out.
      return close_group(level);
   }
   const unsigned rank = level.layout->rank(index);
   const unsigned delimiter = level.layout->delimiter();
   const auto entry_no = [&level] { return std::to_string(level.group->size()); };
   // The delimiter field always begins a new entry, even right after another delimiter field. The
   // count is tested before the entry is made: with 2 declared and 2 present, a third is refused,
   // and with 0 declared the first already is.
   if (index == delimiter)
   {
      if (level.group->size() >= level.declared)
         return fault(RejectReason::incorrect_numingroup_count, level.count_tag,
                      group_name(level) + " says " + std::to_string(level.declared) + ", and entry " +
                         std::to_string(level.group->size() + 1) + " begins");
      level.record = &RecordAccess::next_entry(*level.group);
      RecordAccess::read_from(*level.record, _bytes);
   }
   else if (!level.record)
      return fault(RejectReason::repeating_group_fields_out_of_order, tag,
                   field(tag) + " before " + field(level.layout->trait(delimiter)._fnum) +
                      ", which begins each entry of " + group_name(level));
   else if (RecordAccess::has(*level.record, index))
      return fault(RejectReason::repeating_group_fields_out_of_order, tag,
                   field(tag) + " twice in entry " + entry_no() + " of " + group_name(level) +
                      ", whose entries each begin with " + field(level.layout->trait(delimiter)._fnum));
   else if (rank < level.last_rank)
      return fault(RejectReason::repeating_group_fields_out_of_order, tag,
                   field(tag) + " after " + field(level.layout->trait(level.layout->at_rank(level.last_rank))._fnum) +
                      " in entry " + entry_no() + " of " + group_name(level) + ", which has them the other way");
   // For a delimiter field this restarts the order for the new entry. Within an entry ranks may
   // skip but not go back: after ranks 0 and 2, a field of rank 1 is refused.
   level.last_rank = rank;
   where = Place{level.record, level.layout, index};
   return true;
}

bool Reading::close_group(const Level &level)
{
   // A declared count of 0 with no entries passes.
   if (level.group->size() == level.declared)
      return true;
   const std::size_t found = level.group->size();
   return fault(RejectReason::incorrect_numingroup_count, level.count_tag,
                group_name(level) + " says " + std::to_string(level.declared) + ", " + std::to_string(found) +
                   (found == 1 ? " entry follows" : " entries follow"));
}

// True means that the record has such a field, not that all is well: for a repeat it is true with
// _fault set, which is why callers return `!_fault`. False leaves both `where` and the fault
// untouched, so the next section can be tried.
inline bool Reading::take(MessageBase &record, const Index &layout, unsigned tag, Place &where)
{
   const unsigned index = layout.find(tag);
   if (index == Index::npos)
      return false;
   if (RecordAccess::has(record, index))
      twice(tag);
   else
      where = Place{&record, &layout, index};
   return true;
}

bool Reading::place_in_section(unsigned tag, Place &where)
{
   switch (_section)
   {
   case Section::header:
      if (take(_header, _header_layout, tag, where))
         return !_fault;
      // The first field the header does not have ends it for good, and the same tag is then looked
      // up in the body. place() has closed every group by now, so back() is the section's own
      // level.
      _section = Section::body;
      _levels.back() = Level{&_msg, _body_layout, nullptr, 0, 0, 0};
      [[fallthrough]];
   case Section::body:
      if (take(_msg, *_body_layout, tag, where))
         return !_fault;
      // The trailer is entered only for a field it has; any other tag is reported while the body
      // is still current.
      if (_trailer_layout.find(tag) == Index::npos)
         return misplaced(tag);
      _section = Section::trailer;
      _levels.back() = Level{&_trailer, &_trailer_layout, nullptr, 0, 0, 0};
      [[fallthrough]];
   case Section::trailer:
      if (take(_trailer, _trailer_layout, tag, where))
         return !_fault;
   }
   return misplaced(tag);
}

/// A field that the record being read has not: a header field after the body
/// began, a header or body field after the trailer began, or a field of
/// neither the message nor the schema.
bool Reading::misplaced(unsigned tag)
{
   const bool in_header = _header_layout.find(tag) != Index::npos;
   const bool in_body = _body_layout->find(tag) != Index::npos;
   // Repeats are looked for first: a header field that was set and comes again after the body
   // began is reported as appearing twice, not as out of order.
   if ((in_header && RecordAccess::has(_header, _header_layout.find(tag))) ||
       (in_body && RecordAccess::has(_msg, _body_layout->find(tag))))
      return twice(tag);
   if (in_header)
      return fault(RejectReason::tag_specified_out_of_required_order, tag,
                   field(tag) + ", a header field, after the body began");
   if (in_body)
      return fault(RejectReason::tag_specified_out_of_required_order, tag,
                   field(tag) + ", a body field, after the trailer began");
   // Separates a tag unknown to the whole schema from one that it defines but this message type
   // does not use.
   if (!_ctx.field(tag))
      return fault(RejectReason::undefined_tag, tag, "the schema defines no field " + std::to_string(tag));
   return fault(RejectReason::tag_not_defined_for_message_type, tag,
                field(tag) + " is not a field of " + message_label(_ctx, _frame.msgtype));
}

bool Reading::open_group(const Place &where, std::string_view count)
{
   const unsigned tag = where.layout->trait(where.index)._fnum;
   if (count.empty())
      return fault(RejectReason::tag_specified_without_a_value, tag, field(tag) + " has no value");
   // Nine digits at most, for small_number; a sign is refused as well, since digit_text accepts
   // digits alone.
   if (!digit_text(count) || count.size() > 9)
      return fault(RejectReason::incorrect_data_format, tag,
                   field(tag) + " is " + quoted(count) + ", not a count of entries");
   GroupBase *group = RecordAccess::open_group(*where.record, where.index);
   if (!group)
      return fault(RejectReason::tag_not_defined_for_message_type, tag,
                   field(tag) + " counts a group that the message's class does not have");
   // The entries are counted by size(), which must start from none for the checks against the
   // declared count.
   group->clear();
   // The record stays null until the delimiter field begins the first entry, so any other field of
   // the group coming first is a fault. This may move the vector's elements, so no reference to a
   // Level may be held across it.
   _levels.push_back(Level{nullptr, &group->entry_layout(), group, small_number(count), tag, 0});
   return true;
}

/// A message object without its schema's tables, or of another type than the bytes'.
Fault wrong_object(const Message &msg, std::string_view msgtype)
{
   return make_fault(RejectReason::invalid_msgtype, tag_msgtype,
                     "MsgType " + quoted(msgtype) + " read into a message object of type " + quoted(msg.msgtype()));
}

/// The fields of a message whose framing is read, into `msg`.
Fault read_fields(const ZKMetaCntx &ctx, std::string_view bytes, const Frame &frame, Message &msg)
{
   // Clearing comes before the type check, so a refused message keeps no fields of an earlier
   // decode. A fault later on, in read(), leaves the fields stored up to that point in place.
   msg.clear();
   // A reference to the message's own fault: the assignments below both keep the result there and
   // return it.
   Fault &fault = RecordAccess::fault(msg);
   if (frame.msgtype != msg.msgtype())
      return fault = wrong_object(msg, frame.msgtype);
   Reading reading(ctx, msg, bytes, frame);
   return fault = reading.read();
}

Fault unknown_msgtype(std::string_view msgtype)
{
   return make_fault(RejectReason::invalid_msgtype, tag_msgtype,
                     "the schema has no message of type " + quoted(msgtype));
}

/// The framing of a message of no more bytes than a record holds.
Fault read_frame_of(const ZKMetaCntx &ctx, std::string_view bytes, Frame &frame)
{
   if (bytes.size() > MessageBase::max_text)
      return make_fault(RejectReason::value_is_incorrect, tag_body_length,
                        "the message has more than " + std::to_string(MessageBase::max_text) + " bytes");
   return read_frame(ctx, bytes, frame);
}

} // namespace

Fault decode(std::string_view bytes, Message &msg)
{
   const ZKMetaCntx *ctx = msg.context();
   if (!ctx)
      return RecordAccess::fault(msg) =
                make_fault(RejectReason::invalid_msgtype, tag_msgtype,
                           "a message object without fields that no context made or filled knows no schema");
   Frame frame;
   if (Fault fault = read_frame_of(*ctx, bytes, frame))
   {
      // Cleared first and the fault stored after, so that the message ends up without old fields
      // but with the reason.
      msg.clear();
      return RecordAccess::fault(msg) = fault;
   }
   // Only a type the schema lacks is reported here. One that it has but that differs from the
   // object's type goes on to read_fields, which gives the other fault.
   if (frame.msgtype != msg.msgtype() && ctx->message_index(frame.msgtype) == ZKMetaCntx::npos)
   {
      msg.clear();
      return RecordAccess::fault(msg) = unknown_msgtype(frame.msgtype);
   }
   return read_fields(*ctx, bytes, frame, msg);
}

// One slot for each message type of the schema, empty until the first message of that type
// arrives.
Decoder::Decoder(const ZKMetaCntx &ctx) : _ctx(ctx), _messages(ctx._bme._sz) {}

Decoder::~Decoder() = default;

// The message returned belongs to the decoder and is filled again by the next message of the same
// type, so the caller must be done with it, or have copied what it needs, by then.
Message *Decoder::decode(std::string_view bytes, Fault &fault)
{
   Frame frame;
   if ((fault = read_frame_of(_ctx, bytes, frame)))
      return nullptr;
   const std::size_t index = _ctx.message_index(frame.msgtype);
   if (index == ZKMetaCntx::npos)
   {
      fault = unknown_msgtype(frame.msgtype);
      return nullptr;
   }
   // A reference to the slot, so that an object made below stays there for later messages.
   std::unique_ptr<Message> &msg = _messages[index];
   if (!msg && !(msg = _ctx.make_at(index)))
   {
      fault = make_fault(RejectReason::invalid_msgtype, tag_msgtype,
                         "no message object of type " + quoted(frame.msgtype) +
                            " (the schema's code was built without message factories)");
      return nullptr;
   }
   fault = read_fields(_ctx, bytes, frame, *msg);
   // Returned even when read_fields met a fault, so a non-null result is no sign of success: the
   // caller has to look at `fault`. Null comes only from the earlier returns.
   return msg.get();
}

} // namespace codec
} // namespace ZELK
