#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "model_fixture.hpp"
#include "same_tree.hpp"
#include "scratch.hpp"

namespace ZELK {
namespace {

class RealSchemas : public test::ModelTest
{
protected:
   static std::string shared_path(const std::string &file) { return std::string(ZKC_SHARED_SCHEMAS) + "/" + file; }

   /// The schema (with the transport schema when named) flattened by the first
   /// pass into the scratch folder and read back, then loaded like the compile pass.
   bool load_flattened(const std::string &file, const std::string &transport = "")
   {
      if (!std::filesystem::exists(shared_path(file)))
         return false;
      std::unique_ptr<XmlElement> schema(XmlElement::Factory(shared_path(file)));
      std::unique_ptr<XmlElement> fixt(transport.empty() ? nullptr : XmlElement::Factory(shared_path(transport)));
      if (!schema || (!transport.empty() && !fixt))
         return false;
      const std::string flat(zkctest::scratch_path(file + ".p1"));
      XmlTreeBuilder built;
      {
         std::ofstream os(flat);
         if (fixt)
            EXPECT_EQ(write_flattened_schema_with_transport(*fixt, *schema, os, false, run.diagnostics, &built), 0);
         else
            EXPECT_EQ(write_flattened_schema(*schema, os, run.diagnostics, &built), 0);
      }
      root_.reset(XmlElement::Factory(flat));
      if (!root_ || root_->GetErrorCount() != 0)
         return false;
      // the tree the first pass built while writing is the one read back
      EXPECT_TRUE(built.exact());
      if (built.exact())
      {
         EXPECT_TRUE(zkctest::same_tree(*built.take_root(), *root_));
      }
      run.diagnostics.schema = file;
      const auto start(std::chrono::steady_clock::now());
      load_model();
      load_seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      return true;
   }

   double load_seconds_ = 0;

   /// Definitions stored under a value other than their own hash (two
   /// definitions of one group that mixed to the same value).
   std::size_t moved_definitions()
   {
      std::size_t moved(0);
      for (const auto &group : model_.shared_groups)
         for (const auto &definition : group.second)
            if (group_hash(run, definition.second) != definition.first)
               ++moved;
      return moved;
   }

   void load_model()
   {
      model_.loaded_fields = load_fields(run, *root_, model_.fields);
      for (const auto &field : model_.fields)
         model_.numbers_by_name.emplace(field.second.name, field.first);
      root_->find("fix/components/component", model_.component_elements);
      build_components_by_name(model_.component_elements, model_.components);
      model_.loaded_messages = load_messages(run, *root_, model_.messages, model_.numbers_by_name, model_.fields,
                                             model_.components, model_.shared_groups);
   }

   /// The schema as read from the shared folder, loaded without the first pass
   /// (components stay unexpanded and are not read).
   bool load_shared(const std::string &file)
   {
      const std::string path(shared_path(file));
      if (!std::filesystem::exists(path))
         return false;
      root_.reset(XmlElement::Factory(path));
      if (!root_)
         return false;
      run.diagnostics.schema = file;
      load_model();
      return true;
   }
};

TEST_F(RealSchemas, Fix44LoadsCleanly)
{
   if (!load_shared("FIX44.xml"))
      GTEST_SKIP() << "no FIX44.xml in " << ZKC_SHARED_SCHEMAS;
   EXPECT_EQ(run.diagnostics.errors, 0u) << (error_lines().empty() ? "" : error_lines().front());
   EXPECT_EQ(run.diagnostics.warnings, 0u);
   EXPECT_EQ(model_.loaded_fields, model_.fields.size());
   EXPECT_GT(model_.fields.size(), 900u);
   EXPECT_EQ(model_.loaded_messages, 95u); // 93 messages, header and trailer
   EXPECT_EQ(model_.fields.at(35).name, "MsgType");
   EXPECT_TRUE(message("header").fields.find(8)->has(FieldTrait::framing));
   EXPECT_FALSE(model_.shared_groups.empty());
}

TEST_F(RealSchemas, Fix50sp2Loads)
{
   const auto start(std::chrono::steady_clock::now());
   if (!load_shared("FIX50SP2.xml"))
      GTEST_SKIP() << "no FIX50SP2.xml in " << ZKC_SHARED_SCHEMAS;
   const std::chrono::duration<double> took(std::chrono::steady_clock::now() - start);
   // the three type names zkc does not know cost one line per field: read without the first
   // pass, the messages name only ValuationTime (LOCALMKTTIME) themselves, the other 107
   // fields of those types through components, which no loader reads here
   const std::vector<std::string> lines(error_lines());
   const auto lines_with([&lines](const std::string &text) {
      return std::count_if(lines.begin(), lines.end(),
                           [&text](const std::string &line) { return line.find(text) != std::string::npos; });
   });
   EXPECT_EQ(lines_with(": warning: Unknown field type: "), 107);
   EXPECT_EQ(lines_with(": error: Unknown field type: LOCALMKTTIME in ValuationTime"), 1);
   EXPECT_EQ(run.diagnostics.warnings, 107u);
   EXPECT_GT(model_.fields.size(), 1000u);
   EXPECT_GT(model_.loaded_messages, 100u);
   RecordProperty("seconds", std::to_string(took.count()));
}

TEST_F(RealSchemas, FlattenedFix44LoadsCleanly)
{
   if (!load_flattened("FIX44.xml"))
      GTEST_SKIP() << "no FIX44.xml in " << ZKC_SHARED_SCHEMAS;
   EXPECT_EQ(run.diagnostics.errors, 0u) << (error_lines().empty() ? "" : error_lines().front());
   EXPECT_EQ(run.diagnostics.warnings, 0u);
   EXPECT_EQ(model_.loaded_messages, 95u);
   EXPECT_FALSE(model_.components.empty());
   // components are expanded: NewOrderSingle holds the Instrument fields, Symbol among them
   const FieldTrait *symbol(message("D").fields.find(55));
   ASSERT_NE(symbol, nullptr);
   EXPECT_TRUE(symbol->has(FieldTrait::in_component));
   EXPECT_GT(model_.shared_groups.at(453).begin()->second.share_count, 1u) << "the Parties group is shared";
   EXPECT_EQ(moved_definitions(), 0u);
}

TEST_F(RealSchemas, FlattenedFix50sp2WithTransportLoads)
{
   const auto start(std::chrono::steady_clock::now());
   if (!load_flattened("FIX50SP2.xml", "FIXT11.xml"))
      GTEST_SKIP() << "no FIX50SP2.xml and FIXT11.xml in " << ZKC_SHARED_SCHEMAS;
   const std::chrono::duration<double> took(std::chrono::steady_clock::now() - start);
   RecordProperty("seconds", std::to_string(took.count()));
   RecordProperty("loading_seconds", std::to_string(load_seconds_));
   EXPECT_GT(model_.loaded_messages, 100u);
   EXPECT_EQ(model_.messages.count("header"), 1u);
   EXPECT_GT(message("header").fields.count(), 10);
   EXPECT_FALSE(model_.shared_groups.empty());
   EXPECT_EQ(moved_definitions(), 0u);
}

} // namespace
} // namespace ZELK
