#pragma once
// What one run generates into: the seven output files and the FIX version facts.

#include <memory>
#include <ostream>
#include <string>

namespace ZELK {

struct OutputFile
{
   std::string temp_name;
   std::string final_name;
   std::unique_ptr<std::ostream> stream;
};

struct GenerationContext
{
   enum Output
   {
      types_cpp,
      types_hpp,
      traits_cpp,
      classes_cpp,
      classes_hpp,
      router_hpp,
      session_hpp,
      count
   };

   OutputFile outputs[count];
   unsigned version = 0;
   std::string prefix;
   std::string namespace_name;
   std::string version_tag;
   std::string begin_string;

   std::ostream &out(Output which) { return *outputs[which].stream; }
   const std::string &name(Output which) const { return outputs[which].final_name; }
};

} // namespace ZELK
