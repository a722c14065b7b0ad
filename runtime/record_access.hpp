// The runtime's own way into records, groups and messages, for decoding,
// validation and encoding: the fields by their index in the traits, as the
// record keeps them.
#ifndef ZKC_RUNTIME_RECORD_ACCESS_HPP_
#define ZKC_RUNTIME_RECORD_ACCESS_HPP_

#include <zelk/message.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace ZELK {
namespace codec {

/// Asks the processor to bring the memory at `address` into its cache for a
/// read that comes soon (where the compiler has a way to ask).
inline void prefetch(const void *address)
{
#if defined(__GNUC__) || defined(__clang__)
   __builtin_prefetch(address);
#else
   (void)address;
#endif
}

class RecordAccess
{
public:
   static bool has(const MessageBase &record, unsigned index)
   {
      return record._slots[index].length != MessageBase::absent;
   }
   /// Prefetches the field's place.
   static void prefetch(const MessageBase &record, unsigned index) { codec::prefetch(&record._slots[index]); }
   /// Prefetches the record itself.
   static void prefetch(const MessageBase &record)
   {
      constexpr std::size_t cache_line = 64; // bytes, on the processors of today
      const char *object = reinterpret_cast<const char *>(&record);
      for (std::size_t at = 0; at < sizeof(MessageBase); at += cache_line)
         codec::prefetch(object + at);
   }
   /// Prefetches the indices of the fields set.
   static void prefetch_arrival(const MessageBase &record) { codec::prefetch(record._arrival.data()); }
   /// Prefetches the places of the fields set.
   static void prefetch_fields(const MessageBase &record)
   {
      for (const std::uint16_t index : record._arrival)
         prefetch(record, index);
   }
   static std::string_view text(const MessageBase &record, unsigned index)
   {
      return record.text_of(record._slots[index]);
   }
   /// Sets a field that is not set.
   static void store(MessageBase &record, unsigned index, std::string_view text) { record.store(index, text); }
   /// The same, to the text at `offset` of the bytes the record is read from.
   static void store_read(MessageBase &record, unsigned index, std::size_t offset, std::size_t length)
   {
      record._slots[index] = MessageBase::Slot{static_cast<std::uint32_t>(offset) | MessageBase::in_wire,
                                               static_cast<std::uint32_t>(length)};
      record._arrival.push_back(static_cast<std::uint16_t>(index));
   }
   /// The record is read from `bytes` (its message's copy); its groups are indexed.
   static void read_from(MessageBase &record, const char *bytes)
   {
      record._wire = bytes;
      record.index_groups();
   }
   /// The message keeps a copy of the bytes a decode reads.
   static const char *keep(Message &msg, std::string_view bytes)
   {
      msg._wire_bytes.assign(bytes.data(), bytes.size());
      return msg._wire_bytes.data();
   }
   /// The indices of the fields set, in the order they were.
   static const std::vector<std::uint16_t> &arrival(const MessageBase &record) { return record._arrival; }
   /// The group of the field at `index`, or null.
   static GroupBase *group(const MessageBase &record, unsigned index) { return record.group_at(index); }
   /// The same, made when the record was built without it.
   static GroupBase *open_group(MessageBase &record, unsigned index)
   {
      return record.made_group(record._layout->trait(index)._fnum);
   }
   /// Whether a group of the record may hold entries while its count field is not set.
   static bool uncounted(const MessageBase &record) { return record._uncounted || !record._groups_indexed; }
   /// A new last entry of a group being read.
   static MessageBase &next_entry(GroupBase &group) { return group.next_entry(); }
   /// The values of the fields that add_field took follow the record's.
   static void follow_attached(MessageBase &record)
   {
      if (!record._attached.empty())
         record.follow_attached();
   }
   static MessageBase &entry(const GroupBase &group, std::size_t i) { return *group._entries[i]; }

   static MessageBase *header(const Message &msg) { return msg._header.get(); }
   static MessageBase *trailer(const Message &msg) { return msg._trailer.get(); }
   static Fault &fault(Message &msg) { return msg._fault; }
   static std::vector<ReadLevel> &levels(Message &msg) { return msg._levels; }
   static const Fault &fault(const Message &msg) { return msg._fault; }
   /// A message without fields learns its schema and type from what made or filled it.
   static void bind(Message &msg, const ZKMetaCntx &ctx, std::string_view msgtype)
   {
      msg._ctx = &ctx;
      msg._bound_type = msgtype;
      msg.make_records(ctx);
   }
};

} // namespace codec
} // namespace ZELK

#endif
