// Records, messages and repeating groups: where a field's text is kept, and
// typed access to it.

#include <zelk/message.hpp>

#include <stdexcept>

namespace ZELK {

// ---------------------------------------------------------------------------- records

MessageBase::MessageBase() = default;

// A slot whose length is `absent` marks a field that is not set, so each slot starts that way.
// Length 0 is different: it is a set field with empty text. Without a layout the count is 0, and
// one spare slot is allocated that no tag leads to.
MessageBase::MessageBase(const ZKMetaCntx &ctx, const zkString &msgtype, const FieldTrait *traits, unsigned fieldcnt,
                         const FieldTrait_Hash_Array *ftha)
   : _ctx(&ctx), _type(&msgtype), _traits_given(traits), _fieldcnt_given(fieldcnt), _layout(ftha)
{
   const unsigned count = ftha ? ftha->count() : 0;
   _slots.reset(new Slot[count ? count : 1]);
   for (unsigned i = 0; i < count; ++i)
      _slots[i] = Slot{0, absent};
}

// The record owns the groups in _groups and the fields add_field took, both as raw pointers.
// _group_index holds the same group pointers again, so nothing is deleted through it.
MessageBase::~MessageBase()
{
   for (auto &group : _groups)
      delete group.second;
   for (BaseField *field : _attached)
      delete field;
}

// A group entry asks the group that made it (_maker), while a message's header or trailer asks the
// maker taken from the context. With neither, there is no group to make and the answer is null.
GroupBase *MessageBase::create_nested_group(unsigned short fnum) const
{
   return _maker          ? _maker->create_nested_group(fnum)
          : _record_maker ? _record_maker->create_nested_group(fnum)
                          : nullptr;
}

bool MessageBase::add_field(unsigned short fnum, unsigned, BaseField *what, bool check)
{
   // Ownership passes here at once, so a refused field is deleted before the call returns false
   // and the caller must not use it again.
   std::unique_ptr<BaseField> field(what);
   const unsigned index = _layout ? _layout->find(fnum) : FieldTrait_Hash_Array::npos;
   if (!field || index == FieldTrait_Hash_Array::npos || (check && _slots[index].length != absent))
      return false;
   std::string text;
   field->print(text);
   // A field that prints nothing leaves its slot unset but is still attached, so a text set later
   // is read into it.
   if (!text.empty())
      store(index, text);
   _attached.push_back(field.release());
   return true;
}

MessageBase *MessageBase::record_of(unsigned fnum)
{
   return _layout && _layout->find(fnum) != FieldTrait_Hash_Array::npos ? this : nullptr;
}

const MessageBase *MessageBase::record_of(unsigned fnum) const
{
   return _layout && _layout->find(fnum) != FieldTrait_Hash_Array::npos ? this : nullptr;
}

bool MessageBase::has(unsigned fnum) const { return get_text(fnum).has_value(); }

// The slot, the layout and the text are all taken from the record that record_of names, which for
// a message may be its header or trailer. The view points into that record's storage, so a later
// change to the record can leave it stale.
std::optional<std::string_view> MessageBase::get_text(unsigned fnum) const
{
   const MessageBase *record = record_of(fnum);
   if (!record)
      return std::nullopt;
   const Slot slot = record->_slots[record->_layout->find(fnum)];
   if (slot.length == absent)
      return std::nullopt;
   return record->text_of(slot);
}

// False means either that the field is not set or that its text is not a value of the field's
// type.
bool MessageBase::get(BaseField &into) const
{
   const std::optional<std::string_view> text = get_text(into._fnum);
   return text && into.read(*text);
}

bool MessageBase::set(const BaseField &field)
{
   MessageBase *record = record_of(field._fnum);
   if (!record)
      return false;
   const unsigned index = record->_layout->find(field._fnum);
   // A group's count field cannot be set as an ordinary value, here or in set_text.
   if (record->_layout->trait(index).has(FieldTrait::is_group))
      return false;
   // printed straight into the record's buffer, where the field's text then is
   const std::size_t offset = record->_text.size();
   field.print(record->_text);
   const std::size_t length = record->_text.size() - offset;
   Slot &slot = record->_slots[index];
   // _arrival lists each set field by index, so a field that already has a text keeps its first
   // place in it. The older text stays unused in _text until clear(). With 10 bytes in _text,
   // printing "ABC" gives offset 10 and length 3.
   if (slot.length == absent)
      record->_arrival.push_back(static_cast<std::uint16_t>(index));
   slot = Slot{static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length)};
   record->follow_attached(index);
   return true;
}

bool MessageBase::set_text(unsigned fnum, std::string_view text)
{
   MessageBase *record = record_of(fnum);
   if (!record)
      return false;
   const unsigned index = record->_layout->find(fnum);
   if (record->_layout->trait(index).has(FieldTrait::is_group))
      return false;
   Slot &slot = record->_slots[index];
   // A text that fits is written over the old one, so repeated sets do not grow the buffer.
   // Putting "AB" over 5 bytes at offset 20 changes bytes 20 and 21 and sets the length to 2; a
   // 4-byte text after that no longer fits and is appended. Text still lying in the decoded bytes
   // is not overwritten, since its offset does not refer to _text.
   if (slot.length != absent && !(slot.offset & in_wire) && text.size() <= slot.length)
   {
      record->_text.replace(slot.offset, text.size(), text.data(), text.size());
      slot.length = static_cast<std::uint32_t>(text.size());
   }
   else if (slot.length != absent)
   {
      // The field is already in _arrival, so only its slot moves to the end of _text; store()
      // would list it a second time.
      slot = Slot{static_cast<std::uint32_t>(record->_text.size()), static_cast<std::uint32_t>(text.size())};
      record->_text.append(text.data(), text.size());
   }
   else
      record->store(index, text);
   record->follow_attached(index);
   return true;
}

bool MessageBase::remove(unsigned fnum)
{
   MessageBase *record = record_of(fnum);
   if (!record)
      return false;
   const unsigned index = record->_layout->find(fnum);
   if (record->_slots[index].length == absent)
      return false;
   // Only the slot is marked; the text's bytes stay in _text, so the offsets of the other fields
   // remain valid.
   record->_slots[index].length = absent;
   if (record->_layout->trait(index).has(FieldTrait::is_group))
      record->_uncounted = true; // its entries stay
   for (auto at = record->_arrival.begin(); at != record->_arrival.end(); ++at)
      if (*at == index)
      {
         record->_arrival.erase(at);
         break;
      }
   return true;
}

// Meant for a field that is not set, because it always adds to _arrival. Slots keep offsets rather
// than pointers, so they survive _text moving as it grows.
void MessageBase::store(unsigned index, std::string_view text)
{
   _slots[index] = Slot{static_cast<std::uint32_t>(_text.size()), static_cast<std::uint32_t>(text.size())};
   _text.append(text.data(), text.size());
   _arrival.push_back(static_cast<std::uint16_t>(index));
}

// Brings the attached fields with this tag up to date after a set. An unset field is skipped, so
// an attached object keeps its last value.
void MessageBase::follow_attached(unsigned index)
{
   const unsigned fnum = _layout->trait(index)._fnum;
   const Slot slot = _slots[index];
   for (BaseField *field : _attached)
      if (field->_fnum == fnum && slot.length != absent)
         field->read(text_of(slot));
}

// The lookup needs no check for npos, because add_field attaches only fields the layout knows.
void MessageBase::follow_attached()
{
   for (BaseField *field : _attached)
   {
      const unsigned index = _layout->find(field->_fnum);
      if (_slots[index].length != absent)
         field->read(text_of(_slots[index]));
   }
}

// Only the slots listed in _arrival are reset, so the cost follows the fields that were set and
// not the size of the layout. This must happen before _arrival is emptied. Group objects are kept
// and cleared for reuse.
void MessageBase::clear()
{
   for (std::uint16_t index : _arrival)
      _slots[index].length = absent;
   _arrival.clear();
   _text.clear();
   _uncounted = false;
   if (_groups_indexed)
   {
      for (GroupBase *group : _group_index)
         if (group)
            group->clear();
   }
   else
      for (auto &group : _groups)
         group.second->clear();
}

// ---------------------------------------------------------------------------- groups of a record

void MessageBase::index_groups()
{
   // Runs once per record; made_group enters later groups in the index itself.
   if (_groups_indexed || !_layout)
      return;
   _group_index.assign(_layout->group_count(), nullptr);
   for (auto &group : _groups)
   {
      const unsigned index = _layout->find(group.first);
      if (index != FieldTrait_Hash_Array::npos && _layout->group_ordinal(index) != FieldTrait_Hash_Array::npos)
      {
         _group_index[_layout->group_ordinal(index)] = group.second;
         // add() needs the owner to mark the record as uncounted. Before indexing,
         // RecordAccess::uncounted answers true for the whole record instead.
         group.second->_owner = this;
      }
   }
   _groups_indexed = true;
}

GroupBase *MessageBase::group_at(unsigned index) const
{
   const unsigned ordinal = _layout->group_ordinal(index);
   if (ordinal == FieldTrait_Hash_Array::npos)
      return nullptr;
   // A const record cannot build the index, so until it exists the group is looked up by tag in
   // _groups.
   if (_groups_indexed)
      return _group_index[ordinal];
   const auto found = _groups.find(static_cast<unsigned short>(_layout->trait(index)._fnum));
   return found == _groups.end() ? nullptr : found->second;
}

GroupBase *MessageBase::find_group(unsigned fnum) { return made_group(fnum); }

GroupBase *MessageBase::made_group(unsigned fnum)
{
   const unsigned index = _layout ? _layout->find(fnum) : FieldTrait_Hash_Array::npos;
   if (index == FieldTrait_Hash_Array::npos || _layout->group_ordinal(index) == FieldTrait_Hash_Array::npos)
      return nullptr;
   // This must come first, since it gives _group_index its size and the reference below points
   // into it.
   index_groups();
   GroupBase *&group = _group_index[_layout->group_ordinal(index)];
   if (!group)
   {
      // built without its groups (deepctor false): made now, the record's like the others
      std::unique_ptr<GroupBase> made(create_nested_group(static_cast<unsigned short>(fnum)));
      // A group made for a different count field is refused, and the unique_ptr frees it.
      if (!made || made->_group_fnum != fnum)
         return nullptr;
      // The map gets the pointer while `made` still owns the group, so an exception from the
      // insertion does not leak it.
      _groups[static_cast<unsigned short>(fnum)] = made.get();
      made->_owner = this;
      group = made.release();
   }
   return group;
}

// Unlike the non-const form, this makes nothing: a group the schema has but the record has not yet
// made gives null, and the const group_of then throws.
const GroupBase *MessageBase::find_group(unsigned fnum) const
{
   const unsigned index = _layout ? _layout->find(fnum) : FieldTrait_Hash_Array::npos;
   return index == FieldTrait_Hash_Array::npos ? nullptr : group_at(index);
}

GroupBase &MessageBase::group_of(unsigned fnum)
{
   if (GroupBase *group = find_group(fnum))
      return *group;
   throw std::invalid_argument("no repeating group " + std::to_string(fnum) + " in " + std::string(msgtype()));
}

const GroupBase &MessageBase::group_of(unsigned fnum) const
{
   if (const GroupBase *group = find_group(fnum))
      return *group;
   throw std::invalid_argument("no repeating group " + std::to_string(fnum) + " in " + std::string(msgtype()));
}

// ---------------------------------------------------------------------------- messages

Message::Message() = default;

Message::Message(const ZKMetaCntx &ctx, const zkString &msgtype, const FieldTrait *traits, unsigned fieldcnt,
                 const FieldTrait_Hash_Array *ftha)
   : MessageBase(ctx, msgtype, traits, fieldcnt, ftha)
{
   make_records(ctx);
}

Message::~Message() = default;

// Replaces any header and trailer the message had, so references to the earlier ones end here.
void Message::make_records(const ZKMetaCntx &ctx)
{
   const FieldTrait_Hash_Array &header = ctx.header_layout(), &trailer = ctx.trailer_layout();
   _header.reset(new MessageBase(ctx, *ctx._header_type, header._traits, header.count(), &header));
   _trailer.reset(new MessageBase(ctx, *ctx._trailer_type, trailer._traits, trailer.count(), &trailer));
   // their groups made as the generated classes make them
   _header->_record_maker = ctx.header_maker();
   _trailer->_record_maker = ctx.trailer_maker();
}

namespace {

[[noreturn]] void no_records()
{
   throw std::logic_error("a message without fields knows its header and trailer once ZKMetaCntx::make or a decode "
                          "made or filled it");
}

} // namespace

MessageBase &Message::header()
{
   if (!_header)
      no_records();
   return *_header;
}

const MessageBase &Message::header() const
{
   if (!_header)
      no_records();
   return *_header;
}

MessageBase &Message::trailer()
{
   if (!_trailer)
      no_records();
   return *_trailer;
}

const MessageBase &Message::trailer() const
{
   if (!_trailer)
      no_records();
   return *_trailer;
}

// The body is asked first, then the header, then the trailer, so a tag known to more than one
// belongs to the earliest. Either of the last two may still be null in a message without fields.
MessageBase *Message::record_of(unsigned fnum)
{
   if (MessageBase *body = MessageBase::record_of(fnum))
      return body;
   if (_header && _header->MessageBase::record_of(fnum))
      return _header.get();
   return _trailer ? _trailer->MessageBase::record_of(fnum) : nullptr;
}

const MessageBase *Message::record_of(unsigned fnum) const
{
   if (const MessageBase *body = MessageBase::record_of(fnum))
      return body;
   if (_header && _header->MessageBase::record_of(fnum))
      return _header.get();
   return _trailer ? _trailer->MessageBase::record_of(fnum) : nullptr;
}

// The header and trailer are emptied but kept, so references to them stay good, and the fault of
// an earlier decode is forgotten.
void Message::clear()
{
   MessageBase::clear();
   if (_header)
      _header->clear();
   if (_trailer)
      _trailer->clear();
   _fault = codec::Fault();
}

// ---------------------------------------------------------------------------- repeating groups

GroupBase::~GroupBase() = default;

MessageBase &GroupBase::operator[](std::size_t i)
{
   // The bound is _size and not _entries.size(), because _entries may also hold spare objects
   // beyond the current entries.
   if (i >= _size)
      throw std::out_of_range("entry " + std::to_string(i) + " of a group of " + std::to_string(_size));
   return *_entries[i];
}

const MessageBase &GroupBase::operator[](std::size_t i) const
{
   if (i >= _size)
      throw std::out_of_range("entry " + std::to_string(i) + " of a group of " + std::to_string(_size));
   return *_entries[i];
}

// An entry added by hand does not set the count field, so the owner is marked as possibly holding
// uncounted entries. Decoding calls next_entry() directly and leaves the mark alone.
MessageBase &GroupBase::add()
{
   if (_owner)
      _owner->_uncounted = true;
   return next_entry();
}

MessageBase &GroupBase::next_entry()
{
   // Entry objects left from earlier use are taken again before new ones are made. With _size 1
   // and 3 objects, the second is cleared and returned.
   if (_size < _entries.size())
   {
      MessageBase &entry = *_entries[_size++];
      entry.clear();
      return entry;
   }
   std::unique_ptr<MessageBase> entry(create_group(true));
   // The entry makes its own nested groups through this group.
   entry->_maker = this;
   _entries.push_back(std::move(entry));
   return *_entries[_size++];
}

// The layout is known only from an entry object, so one is made if there is none. _size stays as
// it is: the group still counts as empty, and next_entry() will hand out this object first.
const FieldTrait_Hash_Array &GroupBase::entry_layout()
{
   if (_entries.empty())
   {
      // a first entry object, kept for the group's first entry
      std::unique_ptr<MessageBase> entry(create_group(true));
      entry->_maker = this;
      _entries.push_back(std::move(entry));
   }
   return *_entries.front()->_layout;
}

} // namespace ZELK
