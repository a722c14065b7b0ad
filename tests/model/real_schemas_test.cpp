#include <chrono>
#include <filesystem>
#include <string>

#include "model_fixture.hpp"

namespace ZELK {
namespace {

class RealSchemas : public test::ModelTest
{
protected:
   /// The schema as read from the shared folder, loaded without the first pass
   /// (components stay unexpanded and are not read).
   bool load_shared(const std::string &file)
   {
      const std::string path(std::string(ZKC_SHARED_SCHEMAS) + "/" + file);
      if (!std::filesystem::exists(path))
         return false;
      root_.reset(XmlElement::Factory(path));
      if (!root_)
         return false;
      settings.base_name = file;
      model_.loaded_fields = load_fields(*root_, model_.fields);
      for (const auto &field : model_.fields)
         model_.numbers_by_name.emplace(field.second.name, field.first);
      root_->find("fix/components/component", model_.component_elements);
      test::index_components(model_.component_elements, model_.components);
      model_.loaded_messages = load_messages(*root_, model_.messages, model_.numbers_by_name, model_.fields,
                                             model_.components, model_.shared_groups);
      return true;
   }
};

TEST_F(RealSchemas, Fix44LoadsCleanly)
{
   if (!load_shared("FIX44.xml"))
      GTEST_SKIP() << "no FIX44.xml in " << ZKC_SHARED_SCHEMAS;
   EXPECT_EQ(error_count, 0u) << (error_lines().empty() ? "" : error_lines().front());
   EXPECT_EQ(warning_count, 0u);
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
   // the three type names zkc does not know cost one warning per field
   EXPECT_EQ(warning_count, 108u);
   EXPECT_GT(model_.fields.size(), 1000u);
   EXPECT_GT(model_.loaded_messages, 100u);
   RecordProperty("seconds", std::to_string(took.count()));
}

} // namespace
} // namespace ZELK
