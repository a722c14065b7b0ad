// The XML reader on arbitrary bytes: a whole file read into a tree and written
// back out, and the same bytes read element by element as a text stream.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>

#include "engine/xml_element.hpp"
#include "fuzz_support.hpp"

namespace {

void read_as_file(const std::uint8_t *data, std::size_t size)
{
   const std::string path = zkcfuzz::write_scratch_file("input.xml", data, size);
   std::unique_ptr<ZELK::XmlElement> root(ZELK::XmlElement::Factory(path));
   if (!root)
      return;
   std::ostringstream os;
   os << *root;
}

void read_as_stream(const std::uint8_t *data, std::size_t size)
{
   std::istringstream text(std::string(reinterpret_cast<const char *>(data), size));
   std::istringstream parent_text("<fields/>");
   ZELK::XmlElement parent(parent_text, 0, nullptr, 0, 0, nullptr);
   while (text.good())
   {
      std::unique_ptr<ZELK::XmlElement> element(new ZELK::XmlElement(text, 0, &parent, 0, 0, nullptr));
      if (element->GetErrorCount() > 0 || element->GetTagName().empty())
         break;
      if (parent.Insert(element.get()))
         element.release();
   }
   std::ostringstream os;
   os << parent;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   zkcfuzz::prepare_process();
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
   read_as_file(data, size);
   read_as_stream(data, size);
   return 0;
}
