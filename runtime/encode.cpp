// Encoding: BeginString, BodyLength and MsgType, the header's other fields, the
// body and the trailer in their traits' order, and the CheckSum.

#include <zelk/encode.hpp>

#include "record_access.hpp"
#include "wire.hpp"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace ZELK {
namespace codec {

namespace {

using Index = FieldTrait_Hash_Array;

void append_number(std::string &out, std::size_t number)
{
   char digits[24];
   const auto printed = std::to_chars(digits, digits + sizeof digits, number);
   out.append(digits, printed.ptr);
}

/// The fields of a record to write, by their indices in its traits, in the order they are written.
class Order
{
public:
   explicit Order(const MessageBase &record) : _record(record), _layout(*record.layout())
   {
      const auto &arrival = RecordAccess::arrival(record);
      const unsigned count = _layout.count();
      // with many of its fields set, the record's fields in order; else those set, sorted
      _scan = arrival.size() * 4 > count;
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
      std::sort(_chosen, _chosen + _size,
                [this](std::uint16_t a, std::uint16_t b) { return _layout.rank(a) < _layout.rank(b); });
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

void encode_record(const MessageBase &record, std::string &out)
{
   if (!record.layout())
      return;
   const Index &layout = *record.layout();
   Order(record).each([&](unsigned index) {
      const FieldTrait &trait = layout.trait(index);
      if (trait.has(FieldTrait::preamble)) // written around the rest
         return;
      out.append(layout.tag_text(index));
      if (!trait.has(FieldTrait::is_group))
      {
         out.append(RecordAccess::text(record, index));
         out.push_back(soh);
         return;
      }
      const GroupBase *group = RecordAccess::group(record, index);
      const std::size_t entries = group ? group->size() : 0;
      append_number(out, entries);
      out.push_back(soh);
      for (std::size_t i = 0; i < entries; ++i)
         encode_record(RecordAccess::entry(*group, i), out);
   });
}

} // namespace

void encode(const Message &msg, std::string &out)
{
   const ZKMetaCntx *ctx = msg.context();
   const MessageBase *header = RecordAccess::header(msg), *trailer = RecordAccess::trailer(msg);
   if (!ctx || !header)
      throw std::logic_error("a message without fields is encoded once ZKMetaCntx::make or a decode made or filled it");

   // the body first, after room for BeginString and BodyLength, which go in front of it
   constexpr std::size_t room = 64;
   out.assign(room, '\0');
   out.append("35=");
   out.append(msg.msgtype());
   out.push_back(soh);
   encode_record(*header, out);
   encode_record(msg, out);
   encode_record(*trailer, out);
   const std::size_t body_length = out.size() - room;

   const auto given = header->get_text(tag_begin_string);
   const std::string_view begin = given ? *given : std::string_view(ctx->_beginStr);
   char length[24];
   const std::size_t length_size = std::to_chars(length, length + sizeof length, body_length).ptr - length;
   const std::size_t front = 2 + begin.size() + 3 + length_size + 1; // 8=...<SOH>9=...<SOH>
   if (front > room)
      out.insert(0, front - room, '\0');
   char *at = &out[room > front ? room - front : 0];
   const auto put = [&at](const char *text, std::size_t size) { at = std::copy(text, text + size, at); };
   put("8=", 2);
   put(begin.data(), begin.size());
   put("\0019=", 3);
   put(length, length_size);
   put("\001", 1);
   if (room > front)
      out.erase(0, room - front);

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
