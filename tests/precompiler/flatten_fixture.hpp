#pragma once
// Small schemas written to the scratch folder, read with the XML reader and
// flattened into text, each test with diagnostics of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/diagnostics.hpp"
#include "engine/xml_element.hpp"
#include "precompiler/expansion.hpp"
#include "precompiler/precompiler.hpp"
#include "same_tree.hpp"
#include "scratch.hpp"

namespace ZELK {

class FlattenTest : public ::testing::Test
{
protected:
   FlattenTest()
   {
      diagnostics.schema = "t.xml";
      diagnostics.sink.stream = &errors;
   }

   /// Writes text to a file of the scratch folder and reads it back.
   static std::unique_ptr<XmlElement> read_text(const std::string &file_name, const std::string &text)
   {
      const std::string path(zkctest::scratch_path(file_name));
      {
         std::ofstream os(path, std::ios::binary);
         os << text;
      }
      std::unique_ptr<XmlElement> root(XmlElement::Factory(path));
      EXPECT_TRUE(root) << path;
      if (root)
      {
         EXPECT_EQ(root->GetErrorCount(), 0) << path;
      }
      return root;
   }

   /// The flattened text; the tree built while writing it must be the one read back from it.
   std::string flatten(const XmlElement &root)
   {
      std::ostringstream os;
      XmlTreeBuilder built;
      EXPECT_EQ(write_flattened_schema(root, os, diagnostics, &built), 0);
      expect_built_as_read(built, os.str());
      return os.str();
   }

   std::string flatten(const XmlElement &fixt_root, const XmlElement &root, bool nounique)
   {
      std::ostringstream os;
      XmlTreeBuilder built;
      EXPECT_EQ(write_flattened_schema_with_transport(fixt_root, root, os, nounique, diagnostics, &built), 0);
      expect_built_as_read(built, os.str());
      return os.str();
   }

   static void expect_built_as_read(XmlTreeBuilder &built, const std::string &text)
   {
      ASSERT_TRUE(built.exact());
      const std::unique_ptr<XmlElement> tree(built.take_root());
      const std::unique_ptr<XmlElement> back(read_text("built_as_read.p1", text));
      ASSERT_TRUE(tree && back);
      EXPECT_TRUE(zkctest::same_tree(*tree, *back));
   }

   std::ostringstream errors; // the lines the diagnostics write
   Diagnostics diagnostics;
};

} // namespace ZELK
