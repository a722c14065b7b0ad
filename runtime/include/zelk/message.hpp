// Messages, repeating groups, the router, the message table and the metadata
// context: the classes that generated message and group classes derive from,
// and typed access to their fields.
//
// A record (a message body, its header or trailer, an entry of a repeating
// group) holds the text of each of its fields: a decoded field's in the
// message's copy of the bytes it was read from, a field set since in a buffer
// of the record's own. Reading it again (decode into the same object) reuses
// the buffers, the group entries and every table, so that a message of the
// same shape is read without allocating. Values are read from and written
// to that text in the generated field types:
//
//    order.set(ZELK::FIX4400::Side(ZELK::FIX4400::Side_BUY));
//    if (auto side = order.get<ZELK::FIX4400::Side>()) ... *side == ZELK::FIX4400::Side_BUY
//    ZELK::MessageBase &party = order.group<ZELK::FIX4400::NewOrderSingle::NoPartyIDs>().add();
//
// A message's accessors reach the fields of its header and trailer too.
// decode.hpp reads a message's bytes into such an object, validate.hpp checks
// it against the schema, encode.hpp writes its bytes.
#ifndef ZKC_RUNTIME_MESSAGE_HPP_
#define ZKC_RUNTIME_MESSAGE_HPP_

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "fault.hpp"
#include "field.hpp"
#include "traits.hpp"
#include "zktypes.hpp"

namespace ZELK {

class MessageBase;
class Message;
class GroupBase;
class ZKMetaCntx;
namespace codec {
class RecordAccess;
/// Where a decode is in a message's groups (see decode.hpp): the record the
/// fields go to (a section, or a group's current entry), kept by the message
/// for its next decode.
struct ReadLevel
{
   MessageBase *record;                 // null before a group's first entry
   const FieldTrait_Hash_Array *layout; // of the record
   GroupBase *group;                    // null for a section
   unsigned declared;                   // the group's count
   unsigned count_tag;                  // the group's count field
   unsigned last_rank;                  // of the field set last in the current entry
};
} // namespace codec

/// The schema's messages by message type (in byte order of the type), the
/// header and trailer records among them, each with a factory of its class
/// unless built with ZKC_ENGINE_NO_FACTORIES (a large schema's every class then
/// needs no code).
class MsgTable
{
public:
   struct Entry
   {
      /// R is bool for the header and trailer records.
      template <typename T, typename R>
      constexpr Entry(Type2Type<T, R>, const char *name, const char *comment = nullptr)
         : _name(name), _comment(comment), _is_record(std::is_same<R, bool>::value),
#ifndef ZKC_ENGINE_NO_FACTORIES
           _create([]() -> MessageBase * { return new T; }),
#else
           _create(nullptr),
#endif
           _get_traits([]() -> const FieldTrait * { return T::get_traits(); }),
           _get_fieldcnt([]() -> unsigned { return T::get_fieldcnt(); }),
           _get_msgtype([]() -> const zkString & { return T::get_msgtype()(); })
      {
      }

      const char *_name;
      const char *_comment;
      bool _is_record;           // header or trailer
      MessageBase *(*_create)(); // null with ZKC_ENGINE_NO_FACTORIES
      const FieldTrait *(*_get_traits)();
      unsigned (*_get_fieldcnt)();
      const zkString &(*_get_msgtype)();
   };

   struct Pair
   {
      const char *first;
      Entry second;
   };

   template <std::size_t N>
   constexpr MsgTable(const Pair (&pairs)[N], std::size_t sz) : _pairs(pairs), _sz(sz), _length(N)
   {
   }

   const Pair *_pairs;
   std::size_t _sz;
   std::size_t _length; // the real length of the table
};

/// What the runtime knows of one schema: the generated tables, and the lookups
/// made of them when the generated ctx() first makes it.
class ZKMetaCntx
{
public:
   static constexpr std::size_t npos = ~std::size_t(0);

   template <std::size_t N>
   ZKMetaCntx(unsigned version, const MsgTable &bme, const FieldTable &be, const char *(&cn)[N], const char *beginStr)
      : _version(version), _bme(bme), _be(be), _cn(cn), _cn_length(N), _beginStr(beginStr)
   {
      index();
   }
   ZKMetaCntx(const ZKMetaCntx &) = delete;
   ZKMetaCntx &operator=(const ZKMetaCntx &) = delete;
   ~ZKMetaCntx();

   /// The field table's entry of field `fnum`, or null.
   const FieldTable::Entry *field(unsigned fnum) const
   {
      return fnum < _field_at.size() && _field_at[fnum] ? &_be._pairs[_field_at[fnum] - 1].second : nullptr;
   }
   /// The permitted values of a field of characters (char, Boolean) whose realm
   /// is a set, as a set of 256 bits; null for other fields.
   const std::uint64_t *character_set(unsigned fnum) const
   {
      const std::uint32_t at = fnum < _field_at.size() ? _field_at[fnum] : 0;
      return at && _character_set_at[at - 1] ? _character_sets[_character_set_at[at - 1] - 1].data() : nullptr;
   }
   /// The name of field `fnum`, or null.
   const char *field_name(unsigned fnum) const
   {
      const FieldTable::Entry *entry(field(fnum));
      return entry ? entry->_name : nullptr;
   }
   /// The index in the message table of the message of type `msgtype` (not the
   /// header or trailer), or npos.
   std::size_t message_index(std::string_view msgtype) const;
   /// A new message object of type `msgtype`; null when the schema has no such
   /// message or was built without message factories.
   std::unique_ptr<Message> make(std::string_view msgtype) const;
   /// The same for the message at `index` of the message table.
   std::unique_ptr<Message> make_at(std::size_t index) const;
   /// The layouts of the header and trailer records.
   const FieldTrait_Hash_Array &header_layout() const { return *_header_layout; }
   const FieldTrait_Hash_Array &trailer_layout() const { return *_trailer_layout; }
   /// Objects of the generated header and trailer classes, which make the groups
   /// of a message's header and trailer records; null without message factories.
   const MessageBase *header_maker() const;
   const MessageBase *trailer_maker() const;

   const unsigned _version;
   const MsgTable &_bme;
   const FieldTable &_be;
   const char *const *_cn; // component names; the first is empty
   const std::size_t _cn_length;
   const char *_beginStr;

private:
   friend class Message;
   friend class codec::RecordAccess;
   struct Key
   {
      std::uint64_t packed; // the type's bytes, when there are at most 8; 0 for an empty bucket
      std::uint32_t index;
   };

   void index();
   /// The header or trailer record's entry of the message table.
   const MsgTable::Entry *record(const char *name) const;

   std::vector<std::uint32_t> _field_at;         // field number to 1 + index in _be
   std::vector<std::uint32_t> _character_set_at; // index in _be to 1 + index in _character_sets
   std::vector<std::array<std::uint64_t, 4>> _character_sets;
   std::vector<Key> _keys; // message types of at most 8 bytes, open-addressed
   std::uint32_t _key_mask = 0;
   std::unique_ptr<FieldTrait_Hash_Array> _header_layout, _trailer_layout;
   const zkString *_header_type = nullptr, *_trailer_type = nullptr;
   const MsgTable::Entry *_header_entry = nullptr, *_trailer_entry = nullptr;
   // made on first use: the generated classes' constructors read the context
   mutable std::once_flag _makers_made;
   mutable std::unique_ptr<MessageBase> _header_maker, _trailer_maker;
};

using Groups = std::map<unsigned short, GroupBase *>;

/// One record: a message body, a header or trailer, or an entry of a repeating group.
class MessageBase
{
protected:
   Groups _groups; // the record's repeating groups, which it owns

   MessageBase();

public:
   MessageBase(const ZKMetaCntx &ctx, const zkString &msgtype, const FieldTrait *traits, unsigned fieldcnt,
               const FieldTrait_Hash_Array *ftha);
   MessageBase(const MessageBase &) = delete;
   MessageBase &operator=(const MessageBase &) = delete;
   virtual ~MessageBase();

   Groups &get_groups() { return _groups; }
   const Groups &get_groups() const { return _groups; }
   /// Takes `what`, whose value becomes the record's value of field `fnum` and
   /// follows it from then on (the generated header and trailer classes keep
   /// such fields). False, and `what` deleted, when the record has no field
   /// `fnum` or, with `check`, already holds one. `pos` is not used: the
   /// traits give the order.
   bool add_field(unsigned short fnum, unsigned pos, BaseField *what, bool check);
   virtual GroupBase *create_nested_group(unsigned short fnum) const;

   /// What the object was made with: the schema, its message type (the group's
   /// name for a group entry), its traits and their layout.
   const ZKMetaCntx *context() const { return _ctx; }
   std::string_view msgtype() const { return _type ? std::string_view(*_type) : _bound_type; }
   const FieldTrait *traits() const { return _traits_given; }
   unsigned fieldcnt() const { return _fieldcnt_given; }
   const FieldTrait_Hash_Array *layout() const { return _layout; }

   /// The record holding field `fnum`: this one when its traits have it (for a
   /// message, its header or trailer when they do); null when none does.
   virtual MessageBase *record_of(unsigned fnum);
   virtual const MessageBase *record_of(unsigned fnum) const;

   /// Whether field `fnum` is set.
   bool has(unsigned fnum) const;
   template <typename F>
   bool has() const
   {
      return has(F::field_number);
   }
   /// The text of field `fnum` as the message carries it; none when not set.
   std::optional<std::string_view> get_text(unsigned fnum) const;
   /// Reads field `into._fnum` into `into`; false when not set or not a value of its type.
   bool get(BaseField &into) const;
   /// The value of field F; none when not set or not a value of its type.
   template <typename F>
   std::optional<typename F::value_type> get() const
   {
      F field;
      if (!get(field))
         return std::nullopt;
      return field();
   }
   /// Sets a field to the value's text; false when no record here has the
   /// field, or it counts a repeating group (add entries to the group instead).
   bool set(const BaseField &field);
   bool set_text(unsigned fnum, std::string_view text);
   /// Unsets a field; false when it was not set.
   bool remove(unsigned fnum);
   /// The number of fields set in this record (its groups' entries not counted).
   std::size_t field_count() const { return _arrival.size(); }

   /// The repeating group counted by field `fnum`, made when the record was
   /// built without it; null when the record has no such group.
   GroupBase *find_group(unsigned fnum);
   const GroupBase *find_group(unsigned fnum) const;
   /// The repeating group of class G, one of the record's nested group classes.
   template <typename G>
   GroupBase &group()
   {
      return group_of(G::_fnum);
   }
   template <typename G>
   const GroupBase &group() const
   {
      return group_of(G::_fnum);
   }

   /// Unsets every field and empties every group; the objects and buffers
   /// stay for the next use.
   virtual void clear();

   /// The most bytes a message read, or a record's fields set, may have.
   static constexpr std::size_t max_text = 0x7FFFFF00u;

private:
   friend class GroupBase;
   friend class Message;
   friend class ZKMetaCntx;
   friend class codec::RecordAccess;

   struct Slot
   {
      std::uint32_t offset; // in _text, or with `in_wire` in _wire
      std::uint32_t length; // `absent` when not set
   };
   static constexpr std::uint32_t absent = ~std::uint32_t(0), in_wire = 0x80000000u;

   GroupBase &group_of(unsigned fnum);
   const GroupBase &group_of(unsigned fnum) const;
   /// The group of field `fnum`, made when the record was built without it.
   GroupBase *made_group(unsigned fnum);
   /// The group of the field at `index`, from the index of groups when it is
   /// made, else from the map.
   GroupBase *group_at(unsigned index) const;
   void index_groups();
   void store(unsigned index, std::string_view text);
   std::string_view text_of(Slot slot) const
   {
      return slot.offset & in_wire ? std::string_view(_wire + (slot.offset & ~in_wire), slot.length)
                                   : std::string_view(_text.data() + slot.offset, slot.length);
   }
   void follow_attached(unsigned index);
   void follow_attached();

   const ZKMetaCntx *_ctx = nullptr;
   const zkString *_type = nullptr;
   std::string_view _bound_type;
   const FieldTrait *_traits_given = nullptr;
   unsigned _fieldcnt_given = 0;
   const FieldTrait_Hash_Array *_layout = nullptr;
   const GroupBase *_maker = nullptr;          // the group of an entry
   const MessageBase *_record_maker = nullptr; // the generated class of a header or trailer
   std::unique_ptr<Slot[]> _slots;
   std::vector<std::uint16_t> _arrival; // indices of the fields set, in the order they were
   std::string _text;
   const char *_wire = nullptr;           // the bytes the last decode read, kept by the message
   std::vector<BaseField *> _attached;    // add_field's, owned
   std::vector<GroupBase *> _group_index; // by group ordinal, once index_groups made it
   bool _groups_indexed = false;
   // entries were added to a group of the record (not read into it), so that a
   // group may hold entries while its count field is not set: they are looked
   // for then (and always before the groups are indexed, which tells each group
   // its record)
   bool _uncounted = false;
};

class Router;

/// A message: its body, and the header and trailer records it holds.
class Message : public MessageBase
{
protected:
   // A message without fields has no traits and no message type object of its
   // own: its class is built without them and its accessors find these. Such
   // an object knows its schema and type once ZKMetaCntx::make or a decode
   // made or filled it.
   static constexpr const FieldTrait *_traits = nullptr;
   static const unsigned _fieldcnt = 0;
   inline static const MsgType _msgtype{};

   Message();

public:
   Message(const ZKMetaCntx &ctx, const zkString &msgtype, const FieldTrait *traits, unsigned fieldcnt,
           const FieldTrait_Hash_Array *ftha);
   ~Message() override;

   virtual bool process(Router &) const { return false; }
   virtual bool is_admin() const { return false; }

   /// The header and trailer records (std::logic_error for a message without
   /// fields that no context made or filled).
   MessageBase &header();
   const MessageBase &header() const;
   MessageBase &trailer();
   const MessageBase &trailer() const;

   MessageBase *record_of(unsigned fnum) override;
   const MessageBase *record_of(unsigned fnum) const override;
   /// Body, header and trailer.
   void clear() override;

private:
   friend class ZKMetaCntx;
   friend class codec::RecordAccess;

   void make_records(const ZKMetaCntx &ctx);

   std::unique_ptr<MessageBase> _header, _trailer;
   std::string _wire_bytes;               // what the last decode read
   std::vector<codec::ReadLevel> _levels; // where it was in the groups
   codec::Fault _fault;                   // the first fault it met
};

/// A repeating group of a record: its entries, each a record of the group's
/// fields. Generated group classes derive from it.
class GroupBase
{
public:
   explicit GroupBase(unsigned short fnum) : _group_fnum(fnum) {}
   GroupBase(const GroupBase &) = delete;
   GroupBase &operator=(const GroupBase &) = delete;
   virtual ~GroupBase();

   virtual MessageBase *create_group(bool deepctor) const = 0;
   virtual GroupBase *create_nested_group(unsigned short) const { return nullptr; }

   std::size_t size() const { return _size; }
   bool empty() const { return _size == 0; }
   /// The entry at `i` (std::out_of_range past the last).
   MessageBase &operator[](std::size_t i);
   const MessageBase &operator[](std::size_t i) const;
   /// A new last entry, empty (the object of an entry of an earlier use when there is one).
   MessageBase &add();
   /// No entries; the objects stay for the next use.
   void clear() { _size = 0; }
   /// The layout of the group's entries.
   const FieldTrait_Hash_Array &entry_layout();

   const unsigned short _group_fnum;

private:
   friend class MessageBase;
   friend class codec::RecordAccess;

   /// A new last entry for a decode, which sets the group's count.
   MessageBase &next_entry();

   std::vector<std::unique_ptr<MessageBase>> _entries; // _size of them in use
   std::size_t _size = 0;
   MessageBase *_owner = nullptr; // the record holding the group, once it indexed its groups
};

/// Receives messages; generated routers add one call operator per message.
class Router
{
public:
   virtual ~Router() = default;
};

} // namespace ZELK

#endif
