// Encoding: BeginString, BodyLength and MsgType, the header's other fields, the
// body and the trailer in their traits' order, and the CheckSum.

#include <zelk/encode.hpp>

#include "record_access.hpp"
#include "wire.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace ZELK {
namespace codec {

namespace {

using Index = FieldTrait_Hash_Array;

/// The bytes written so far, in a buffer grown ahead of them: each write first
/// makes room for what it writes, then copies without looking again.
class Writer
{
public:
   /// Writes into `out` (whose buffer is reused) from `at` on.
   Writer(std::string &out, std::size_t at) : _out(out), _at(out.data()), _end(out.data() + out.size())
   {
      room(at);
      _at += at;
   }

   /// Room for `size` bytes more.
   void room(std::size_t size)
   {
      if (std::size_t(_end - _at) < size)
         grow(size);
   }
   void put(std::string_view text)
   {
      std::memcpy(_at, text.data(), text.size());
      _at += text.size();
   }
   void put(char c) { *_at++ = c; }
   /// "tag=text<SOH>".
   void put_field(std::string_view tag, std::string_view text)
   {
      room(tag.size() + text.size() + 1);
      put(tag);
      put(text);
      put(soh);
   }
   /// "tag=number<SOH>".
   void put_count(std::string_view tag, std::size_t number)
   {
      room(tag.size() + max_digits + 1);
      put(tag);
      _at = std::to_chars(_at, _at + max_digits, number).ptr;
      put(soh);
   }

   std::size_t size() const { return _at - _out.data(); }
   /// The bytes written are the whole of `out`.
   void finish() { _out.resize(size()); }

   static constexpr std::size_t max_digits = 20;

private:
   static constexpr std::size_t slack = 256; // room made beyond what is asked, so that a few fields need it once

   void grow(std::size_t size)
   {
      const std::size_t used = this->size();
      _out.resize(used + size + slack); // the string's capacity grows as it needs
      _at = _out.data() + used;
      _end = _out.data() + _out.size();
   }

   std::string &_out;
   char *_at, *_end;
};

/// The fields of a record to write, by their indices in its traits, in the order they are written.
class Order
{
public:
   explicit Order(const MessageBase &record) : _record(record), _layout(*record.layout())
   {
      const auto &arrival = RecordAccess::arrival(record);
      // those set, in order; with more than fit here, the record's fields in order
      _scan = arrival.size() > room;
      if (_scan)
         return;
      for (const std::uint16_t index : arrival)
         add(index);
      for (unsigned k = 0; RecordAccess::uncounted(record) && k < _layout.checked_count(); ++k)
      {
         const unsigned index = _layout.checked()[k];
         if (_layout.trait(index).has(FieldTrait::is_group) && !RecordAccess::has(record, index) && has_entries(index))
            add(index);
      }
      // a record read in the schema's order is in order already
      const auto by_rank = [this](std::uint16_t a, std::uint16_t b) { return _layout.rank(a) < _layout.rank(b); };
      if (!std::is_sorted(_chosen, _chosen + _size, by_rank))
         std::sort(_chosen, _chosen + _size, by_rank);
   }

   /// Calls `write(index)` for each field to write, in order.
   template <typename Write>
   void each(Write write) const
   {
      if (!_scan)
      {
         for (std::size_t i = 0; i < _size; ++i)
            write(_chosen[i]);
         return;
      }
      for (unsigned rank = 0; rank < _layout.count(); ++rank)
      {
         const unsigned index = _layout.at_rank(rank);
         if (RecordAccess::has(_record, index) ||
             (RecordAccess::uncounted(_record) && _layout.trait(index).has(FieldTrait::is_group) && has_entries(index)))
            write(index);
      }
   }

private:
   bool has_entries(unsigned index) const
   {
      const GroupBase *group = RecordAccess::group(_record, index);
      return group && !group->empty();
   }
   void add(std::uint16_t index)
   {
      // the fields' texts are wanted soon: they are asked for all at once
      RecordAccess::prefetch(_record, index);
      if (_size == room)
         _scan = true; // more than fit here: the record's fields in order after all
      else
         _chosen[_size++] = index;
   }

   static constexpr std::size_t room = 64;
   const MessageBase &_record;
   const Index &_layout;
   bool _scan = false;
   std::uint16_t _chosen[room];
   std::size_t _size = 0;
};

void encode_record(const MessageBase &record, Writer &out);

/// Writes `count` records in turn, `record_at(i)` the i-th. What each needs is
/// asked for ahead, as the records are apart in memory: the record three
/// ahead, the indices of its fields two ahead, their places one ahead.
template <typename RecordAt>
void encode_in_turn(std::size_t count, RecordAt record_at, Writer &out)
{
   for (std::size_t i = 0; i < 3 && i < count; ++i)
      RecordAccess::prefetch(record_at(i));
   for (std::size_t i = 0; i < count; ++i)
   {
      if (i + 3 < count)
         RecordAccess::prefetch(record_at(i + 3));
      if (i + 2 < count)
         RecordAccess::prefetch_arrival(record_at(i + 2));
      if (i + 1 < count)
         RecordAccess::prefetch_fields(record_at(i + 1));
      encode_record(record_at(i), out);
   }
}

void encode_group(std::string_view tag, const GroupBase *group, Writer &out)
{
   const std::size_t entries = group ? group->size() : 0;
   out.put_count(tag, entries);
   encode_in_turn(
      entries, [group](std::size_t i) -> const MessageBase & { return RecordAccess::entry(*group, i); }, out);
}

void encode_record(const MessageBase &record, Writer &out)
{
   if (!record.layout())
      return;
   const Index &layout = *record.layout();
   Order(record).each([&](unsigned index) {
      const FieldTrait &trait = layout.trait(index);
      if (trait.has(FieldTrait::preamble)) // written around the rest
         return;
      if (trait.has(FieldTrait::is_group))
         encode_group(layout.tag_text(index), RecordAccess::group(record, index), out);
      else
         out.put_field(layout.tag_text(index), RecordAccess::text(record, index));
   });
}

/// The size of "8=<begin><SOH>9=<length><SOH>" with a length of `digits` digits.
std::size_t front_size(std::string_view begin, std::size_t digits) { return 2 + begin.size() + 3 + digits + 1; }

} // namespace

void encode(const Message &msg, std::string &out)
{
   const ZKMetaCntx *ctx = msg.context();
   const MessageBase *header = RecordAccess::header(msg), *trailer = RecordAccess::trailer(msg);
   if (!ctx || !header)
      throw std::logic_error("a message without fields is encoded once ZKMetaCntx::make or a decode made or filled it");
   const auto given = header->get_text(tag_begin_string);
   const std::string_view begin = given ? *given : std::string_view(ctx->_beginStr);

   // the body first, after room for BeginString and BodyLength, which go in
   // front of it: room for a BodyLength of three digits, the usual (a body of
   // another length moves once)
   const std::size_t room = front_size(begin, 3);
   Writer body(out, room);
   body.put_field("35=", msg.msgtype());
   const MessageBase *const records[] = {header, &msg, trailer};
   encode_in_turn(
      3, [&records](std::size_t i) -> const MessageBase & { return *records[i]; }, body);
   body.room(Writer::max_digits + 7); // so that the front may grow and the CheckSum follow in the buffer as it is
   body.finish();

   char length[Writer::max_digits];
   const std::size_t length_size = std::to_chars(length, length + sizeof length, out.size() - room).ptr - length;
   const std::size_t front = front_size(begin, length_size);
   if (front > room)
      out.insert(0, front - room, '\0');
   else if (front < room)
      out.erase(0, room - front);
   char *at = out.data();
   const auto put = [&at](const char *text, std::size_t size) { at = std::copy(text, text + size, at); };
   put("8=", 2);
   put(begin.data(), begin.size());
   put("\0019=", 3);
   put(length, length_size);
   put("\001", 1);

   const unsigned sum = checksum(out.data(), out.size());
   const char check[] = {'1', '0', '=', char('0' + sum / 100), char('0' + sum / 10 % 10), char('0' + sum % 10), soh};
   out.append(check, sizeof check);
}

std::string encode(const Message &msg)
{
   std::string out;
   encode(msg, out);
   return out;
}

} // namespace codec
} // namespace ZELK
