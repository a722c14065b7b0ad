// The lookups the runtime makes of a schema's tables, once, when the generated
// ctx() first makes its context: fields by number, messages by type, and the
// layouts of the header and trailer records.

#include <zelk/message.hpp>

#include <cstring>

namespace ZELK {

namespace {

constexpr std::size_t packable = 8;

/// A message type of at most 8 bytes as one number (the types hold no zero byte).
std::uint64_t pack(std::string_view type)
{
   // Starting from zero pads short types with zero bytes. The caller must ensure at most 8 bytes,
   // or memcpy writes past packed.
   std::uint64_t packed = 0;
   std::memcpy(&packed, type.data(), type.size());
   return packed;
}

std::uint32_t key_bucket(std::uint64_t packed, std::uint32_t mask)
{
   // Keeps the top 24 bits of the product; the mask works as a modulus because the bucket count is
   // a power of two.
   return static_cast<std::uint32_t>((packed * 0x9E3779B97F4A7C15ull) >> 40) & mask;
}

} // namespace

ZKMetaCntx::~ZKMetaCntx() = default;

const MsgTable::Entry *ZKMetaCntx::record(const char *name) const
{
   for (std::size_t i = 0; i < _bme._sz; ++i)
      if (_bme._pairs[i].second._is_record && std::strcmp(_bme._pairs[i].first, name) == 0)
         return &_bme._pairs[i].second;
   return nullptr;
}

// Must run before message_index, which reads _keys and _key_mask, and before the makers, which use
// the record entries. Run it once per context: _character_sets is appended to without being
// cleared.
void ZKMetaCntx::index()
{
   unsigned highest = 0;
   for (std::size_t i = 0; i < _be._sz; ++i)
      highest = std::max(highest, _be._pairs[i].first);
   // Indexed by field number, holding position + 1, with 0 for no such field. Numbers 1, 8 and 35
   // give 36 slots, and _field_at[8] is 2. The size follows the highest number, not the count of
   // fields.
   _field_at.assign(highest + std::size_t(1), 0);
   for (std::size_t i = 0; i < _be._sz; ++i)
      if (!_field_at[_be._pairs[i].first]) // a number given twice keeps its first entry
         _field_at[_be._pairs[i].first] = static_cast<std::uint32_t>(i + 1);

   // the sets of characters, each a bit a character
   _character_set_at.assign(_be._sz, 0);
   for (std::size_t i = 0; i < _be._sz; ++i)
   {
      const RealmBase *realm = _be._pairs[i].second._realm;
      if (!realm || realm->_dtype != RealmBase::dt_set || !realm->_dataset ||
          (realm->_ftype != FieldTrait::ft_char && realm->_ftype != FieldTrait::ft_Boolean))
         continue;
      std::array<std::uint64_t, 4> set{};
      for (std::size_t v = 0; v < realm->_sz; ++v)
      {
         // Through unsigned char, values above 127 do not become negative indexes. 'Y' is 89: word
         // 1, bit 25.
         const unsigned char c = static_cast<unsigned char>(static_cast<const char *>(realm->_dataset)[v]);
         set[c / 64] |= std::uint64_t(1) << (c % 64);
      }
      _character_sets.push_back(set);
      // Taken after the push, so it is the position + 1; 0 is left for fields without a set.
      _character_set_at[i] = static_cast<std::uint32_t>(_character_sets.size());
   }

   // At least twice the entries, so an empty bucket always remains to end a probe; 100 entries
   // give 256 buckets.
   std::uint32_t buckets = 8;
   while (buckets < 2 * _bme._sz)
      buckets *= 2;
   _keys.assign(buckets, Key{0, 0});
   _key_mask = buckets - 1;
   for (std::size_t i = 0; i < _bme._sz; ++i)
   {
      const std::string_view type(_bme._pairs[i].first);
      if (_bme._pairs[i].second._is_record || type.empty() || type.size() > packable)
         continue;
      const std::uint64_t packed = pack(type);
      std::uint32_t at = key_bucket(packed, _key_mask);
      while (_keys[at].packed != 0 && _keys[at].packed != packed)
         at = (at + 1) & _key_mask;
      // A type listed twice keeps its first entry, as the probe then stops at a filled bucket.
      if (_keys[at].packed == 0)
         _keys[at] = Key{packed, static_cast<std::uint32_t>(i)};
   }

   static const FieldTrait no_traits[1] = {{0, 0, 0, 0, 0}};
   const MsgTable::Entry *header = _header_entry = record("header");
   const MsgTable::Entry *trailer = _trailer_entry = record("trailer");
   _header_layout.reset(
      header ? new FieldTrait_Hash_Array(header->_get_traits(), header->_get_fieldcnt(), header->_get_fieldcnt())
             : new FieldTrait_Hash_Array(no_traits, 0));
   _trailer_layout.reset(
      trailer ? new FieldTrait_Hash_Array(trailer->_get_traits(), trailer->_get_fieldcnt(), trailer->_get_fieldcnt())
              : new FieldTrait_Hash_Array(no_traits, 0));
   // Static, because the type pointers keep pointing at them after index() returns.
   static const zkString header_name("header"), trailer_name("trailer");
   _header_type = header ? &header->_get_msgtype() : &header_name;
   _trailer_type = trailer ? &trailer->_get_msgtype() : &trailer_name;
}

std::size_t ZKMetaCntx::message_index(std::string_view msgtype) const
{
   // An empty type packs to 0, the mark of an empty bucket, and would match one and return its
   // index 0.
   if (msgtype.empty())
      return npos;
   if (msgtype.size() <= packable)
   {
      const std::uint64_t packed = pack(msgtype);
      for (std::uint32_t at = key_bucket(packed, _key_mask);; at = (at + 1) & _key_mask)
      {
         if (_keys[at].packed == packed)
            return _keys[at].index;
         if (_keys[at].packed == 0)
            return npos;
      }
   }
   // Types longer than 8 bytes were not put in _keys, so the table itself is searched.
   for (std::size_t i = 0; i < _bme._sz; ++i)
      if (!_bme._pairs[i].second._is_record && msgtype == _bme._pairs[i].first)
         return i;
   return npos;
}

namespace {

MessageBase *made(const MsgTable::Entry *entry) { return entry && entry->_create ? entry->_create() : nullptr; }

} // namespace

const MessageBase *ZKMetaCntx::header_maker() const
{
   // Makes both on the first call, even with threads racing; a maker stays null when its record or
   // create function is missing.
   std::call_once(_makers_made, [this] {
      _header_maker.reset(made(_header_entry));
      _trailer_maker.reset(made(_trailer_entry));
   });
   return _header_maker.get();
}

const MessageBase *ZKMetaCntx::trailer_maker() const
{
   // Called for its effect: it makes the trailer maker too.
   header_maker();
   return _trailer_maker.get();
}

std::unique_ptr<Message> ZKMetaCntx::make(std::string_view msgtype) const { return make_at(message_index(msgtype)); }

std::unique_ptr<Message> ZKMetaCntx::make_at(std::size_t index) const
{
   // Also catches npos from message_index, so make returns null for an unknown type.
   if (index >= _bme._sz || _bme._pairs[index].second._is_record || !_bme._pairs[index].second._create)
      return nullptr;
   std::unique_ptr<MessageBase> made(_bme._pairs[index].second._create());
   // Both pointers hold the object until the release below. If it is no Message, only made holds
   // it and frees it on return.
   std::unique_ptr<Message> message(dynamic_cast<Message *>(made.get()));
   if (!message)
      return nullptr;
   static_cast<void>(made.release()); // message owns it now
   if (!message->_ctx)
   {
      // a message without fields: its class knows neither its schema nor its type
      message->_ctx = this;
      message->_bound_type = _bme._pairs[index].first;
      message->make_records(*this);
   }
   return message;
}

} // namespace ZELK
