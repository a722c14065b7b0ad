// The yardstick's side: its Message parsed from the bytes with its
// DataDictionary (read from the same schema file) validating it, and its
// Message written back to text, as its users call them. Compiled as C++14,
// which its headers need.

#include <quickfix/DataDictionary.h>
#include <quickfix/Message.h>

#include "side.hpp"

namespace bench {

namespace {

class YardstickSide : public Side
{
public:
   explicit YardstickSide(const std::string &dictionary) : _dictionary(dictionary) {}

   std::string check(const Messages &messages) override
   {
      for (std::size_t i = 0; i < messages.size(); ++i)
      {
         try
         {
            read(messages[i], _message);
         }
         catch (const FIX::Exception &e)
         {
            return "message " + std::to_string(i + 1) + ": " + e.what();
         }
      }
      return std::string();
   }

   std::size_t decode_pass(const Messages &messages) override
   {
      std::size_t valid = 0;
      for (const std::string &bytes : messages)
      {
         try
         {
            read(bytes, _message);
            ++valid;
         }
         catch (const FIX::Exception &)
         {
         }
      }
      return valid;
   }

   void prepare_encode(const Messages &messages) override
   {
      _objects.clear();
      _objects.resize(messages.size());
      for (std::size_t i = 0; i < messages.size(); ++i)
         read(messages[i], _objects[i]);
   }

   std::size_t encode_pass() override
   {
      std::size_t bytes = 0;
      for (const FIX::Message &message : _objects)
         bytes += message.toString(_out).size();
      return bytes;
   }

private:
   /// Parses the bytes (their BodyLength and CheckSum checked) and validates the message.
   void read(const std::string &bytes, FIX::Message &message) const
   {
      message.setString(bytes, true, &_dictionary, &_dictionary);
      _dictionary.validate(message);
   }

   const FIX::DataDictionary _dictionary;
   FIX::Message _message;
   std::vector<FIX::Message> _objects;
   std::string _out;
};

} // namespace

std::unique_ptr<Side> make_yardstick_side(const std::string &dictionary)
{
   return std::unique_ptr<Side>(new YardstickSide(dictionary));
}

} // namespace bench
