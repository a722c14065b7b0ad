// Messages, repeating groups, the router, the message table and the metadata
// context, as generated classes use them.
#ifndef ZK_TEST_ENGINE_MESSAGE_HPP_
#define ZK_TEST_ENGINE_MESSAGE_HPP_

#include <cstddef>
#include <map>

#include "field.hpp"
#include "traits.hpp"
#include "zktypes.hpp"

namespace ZELK {

class MessageBase;
class Message;
class GroupBase;
class ZKMetaCntx;

/// The schema's messages by message type, each with a factory of its class.
class MsgTable
{
public:
   struct Entry
   {
      /// R is bool for the header and trailer records.
      template <typename T, typename R>
      Entry(Type2Type<T, R>, const char *name, const char *comment = nullptr)
         : _name(name), _comment(comment), _is_record(std::is_same<R, bool>::value),
#ifndef ZKC_ENGINE_NO_FACTORIES
           _create([]() -> MessageBase * { return new T; }),
#else
           _create(nullptr), // building every class's code takes long for a large schema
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
   MsgTable(const Pair (&pairs)[N], std::size_t sz) : _pairs(pairs), _sz(sz), _length(N)
   {
   }

   const Pair *_pairs;
   std::size_t _sz;
   std::size_t _length; // the real length of the table
};

/// What the engine knows of one schema.
class ZKMetaCntx
{
public:
   template <std::size_t N>
   ZKMetaCntx(unsigned version, const MsgTable &bme, const FieldTable &be, const char *(&cn)[N], const char *beginStr)
      : _version(version), _bme(bme), _be(be), _cn(cn), _cn_length(N), _beginStr(beginStr)
   {
   }

   const unsigned _version;
   const MsgTable &_bme;
   const FieldTable &_be;
   const char *const *_cn; // component names; the first is empty
   const std::size_t _cn_length;
   const char *_beginStr;
};

using Groups = std::map<unsigned short, GroupBase *>;

class MessageBase
{
protected:
   Groups _groups;

   MessageBase() = default;

public:
   MessageBase(const ZKMetaCntx &ctx, const zkString &msgtype, const FieldTrait *traits, unsigned fieldcnt,
               const FieldTrait_Hash_Array *ftha)
      : _base_ctx(&ctx), _base_msgtype(msgtype), _base_traits(traits), _base_fieldcnt(fieldcnt), _base_ftha(ftha)
   {
   }
   MessageBase(const MessageBase &) = delete;
   MessageBase &operator=(const MessageBase &) = delete;
   virtual ~MessageBase();

   Groups &get_groups() { return _groups; }
   const Groups &get_groups() const { return _groups; }
   void add_field(unsigned short fnum, unsigned pos, BaseField *what, bool check) {}
   virtual GroupBase *create_nested_group(unsigned short fnum) const { return nullptr; }

   // what the object was made with
   const ZKMetaCntx *const _base_ctx = nullptr;
   const zkString _base_msgtype;
   const FieldTrait *const _base_traits = nullptr;
   const unsigned _base_fieldcnt = 0;
   const FieldTrait_Hash_Array *const _base_ftha = nullptr;
};

class Router;

class Message : public MessageBase
{
protected:
   // A message without fields has no traits and no message type object of its
   // own: its class is built without them and its accessors find these.
   static constexpr const FieldTrait *_traits = nullptr;
   static const unsigned _fieldcnt = 0;
   inline static const MsgType _msgtype{};

   Message() = default;

public:
   Message(const ZKMetaCntx &ctx, const zkString &msgtype, const FieldTrait *traits, unsigned fieldcnt,
           const FieldTrait_Hash_Array *ftha)
      : MessageBase(ctx, msgtype, traits, fieldcnt, ftha)
   {
   }

   virtual bool process(Router &rt) const { return false; }
   virtual bool is_admin() const { return false; }
};

class GroupBase
{
public:
   explicit GroupBase(unsigned short fnum) : _group_fnum(fnum) {}
   GroupBase(const GroupBase &) = delete;
   GroupBase &operator=(const GroupBase &) = delete;
   virtual ~GroupBase() = default;

   virtual MessageBase *create_group(bool deepctor) const = 0;
   virtual GroupBase *create_nested_group(unsigned short fnum) const { return nullptr; }

   const unsigned short _group_fnum;
};

inline MessageBase::~MessageBase()
{
   for (auto &group : _groups)
      delete group.second;
}

/// Receives messages; generated routers add one call operator per message.
class Router
{
public:
   virtual ~Router() = default;
};

} // namespace ZELK

#endif
