// The runtime that generated code is built with keeps its own FieldTrait, whose
// enums must be the compiler's: generated traits rows hold field types and flag
// bits as numbers, the field table names the types. Both headers are read as
// text, since the two classes cannot meet in one program.

#include "engine/field_trait.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string read_source(const std::string &relative)
{
   std::ifstream in(std::string(ZKC_SOURCE_DIR) + "/" + relative, std::ios::binary);
   std::ostringstream text;
   text << in.rdbuf();
   return text.str();
}

/// The enumerators of `enum <name>` in the text, in order, comments and blanks removed;
/// an enumerator with an initialiser keeps it ("ft_int=1"). Empty when there is no such enum.
std::vector<std::string> enumerators(const std::string &text, const std::string &name)
{
   const std::size_t at(text.find("enum " + name + "\n"));
   if (at == std::string::npos)
      return {};
   const std::size_t open(text.find('{', at)), close(text.find('}', open));
   std::vector<std::string> names;
   std::string current;
   bool in_comment(false);
   for (std::size_t i = open + 1; i < close; ++i)
   {
      const char c(text[i]);
      if (in_comment)
         in_comment = c != '\n';
      else if (c == '/' && text[i + 1] == '/')
         in_comment = true;
      else if (c == ',')
         names.push_back(std::move(current)), current.clear();
      else if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
         current += c;
   }
   if (!current.empty())
      names.push_back(current);
   return names;
}

TEST(Runtime, FieldTraitEnumsAreTheCompilers)
{
   const std::string engine(read_source("engine/field_trait.hpp")),
      copy(read_source("runtime/include/zelk/traits.hpp"));
   ASSERT_FALSE(engine.empty());
   ASSERT_FALSE(copy.empty());
   for (const char *name : {"FieldType", "TraitTypes"})
   {
      const std::vector<std::string> ours(enumerators(engine, name));
      EXPECT_FALSE(ours.empty()) << name;
      EXPECT_EQ(enumerators(copy, name), ours) << name << " in runtime/include/zelk/traits.hpp";
   }
   // the reading of the text gives the engine's enum as compiled
   const std::vector<std::string> types(enumerators(engine, "FieldType"));
   ASSERT_EQ(types.size(), std::size_t(ZELK::FieldTrait::ft_end) + 1);
   EXPECT_EQ(types[ZELK::FieldTrait::ft_string], "ft_string");
   EXPECT_EQ(types.back(), "ft_end");
   EXPECT_EQ(enumerators(engine, "TraitTypes").size(), std::size_t(ZELK::FieldTrait::preamble) + 1);
}

} // namespace
