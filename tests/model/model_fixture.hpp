#pragma once
// Shared set-up of the model tests: a fresh run for each test, captured
// console streams, and small schemas written to the scratch folder and read
// back the way the compiler reads them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/run.hpp"
#include "engine/xml_element.hpp"
#include "model/loaders.hpp"
#include "model/model.hpp"
#include "precompiler/precompiler.hpp"
#include "run_streams.hpp"

namespace ZELK::test {

/// 1-based line of the first line of text that contains marker (0 when none).
inline int line_of(const std::string &text, const std::string &marker)
{
   const auto at(text.find(marker));
   if (at == std::string::npos)
      return 0;
   return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

/// A schema with the framing fields, MsgType values 0, 8, A, D, F and G, and
/// the fields the tests refer to; the caller supplies header, trailer,
/// messages and components, and may add field definitions.
inline std::string schema_text(const std::string &messages, const std::string &more_fields = "",
                               const std::string &components = "",
                               const std::string &header = "<header>\n<field name='BeginString' required='Y'/>\n"
                                                           "<field name='BodyLength' required='Y'/>\n"
                                                           "<field name='MsgType' required='Y'/>\n</header>\n",
                               const std::string &trailer = "<trailer>\n<field name='CheckSum' required='Y'/>\n"
                                                            "</trailer>\n")
{
   return "<fix major='4' minor='4'>\n" + header + trailer + "<messages>\n" + messages + "</messages>\n" +
          "<components>\n" + components + "</components>\n" +
          "<fields>\n"
          "<field number='8' name='BeginString' type='STRING'/>\n"
          "<field number='9' name='BodyLength' type='LENGTH'/>\n"
          "<field number='10' name='CheckSum' type='STRING'/>\n"
          "<field number='35' name='MsgType' type='STRING'>\n"
          "<value enum='0' description='HEARTBEAT'/>\n<value enum='8' description='EXECUTION_REPORT'/>\n"
          "<value enum='A' description='LOGON'/>\n<value enum='D' description='ORDER_SINGLE'/>\n"
          "<value enum='F' description='ORDER_CANCEL_REQUEST'/>\n<value enum='G' description='ORDER_REPLACE'/>\n"
          "</field>\n"
          "<field number='1' name='Account' type='STRING'/>\n"
          "<field number='11' name='ClOrdID' type='STRING'/>\n"
          "<field number='55' name='Symbol' type='STRING'/>\n"
          "<field number='78' name='NoAllocs' type='NUMINGROUP'/>\n"
          "<field number='79' name='AllocAccount' type='STRING'/>\n"
          "<field number='447' name='PartyIDSource' type='CHAR'/>\n"
          "<field number='448' name='PartyID' type='STRING'/>\n"
          "<field number='452' name='PartyRole' type='INT'/>\n"
          "<field number='453' name='NoPartyIDs' type='NUMINGROUP'/>\n"
          "<field number='523' name='PartySubID' type='STRING'/>\n"
          "<field number='802' name='NoPartySubIDs' type='NUMINGROUP'/>\n" +
          more_fields + "</fields>\n</fix>\n";
}

class ModelTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      run = ZELK::Run();
      run.diagnostics.schema = "test.xml";
      streams.clear();
      streams.attach(run);
   }

   /// Starts over within one test: the run, the streams and the model.
   void fresh()
   {
      SetUp();
      model_ = SchemaModel();
      root_.reset();
   }

   /// Writes the text to a file of this test's own and reads it back.
   void read(const std::string &text)
   {
      const auto *info(::testing::UnitTest::GetInstance()->current_test_info());
      std::string name(std::string(info->test_suite_name()) + "_" + info->name() + ".xml");
      for (char &c : name)
         if (c == '/')
            c = '_';
      std::filesystem::create_directories(ZKC_TEST_TMP);
      const std::string path(std::string(ZKC_TEST_TMP) + "/" + name);
      {
         std::ofstream out(path);
         out << text;
      }
      root_.reset(XmlElement::Factory(path));
      ASSERT_TRUE(root_) << path;
      ASSERT_EQ(root_->GetErrorCount(), 0) << text;
   }

   /// The fields only.
   unsigned load_fields_of(const std::string &text)
   {
      read(text);
      return root_ ? load_fields(run, *root_, model_.fields) : 0;
   }

   /// Fields, the name index and the component map as the compile pass builds
   /// them, then messages with their groups; returns the message loader's count.
   unsigned load_schema(const std::string &text)
   {
      read(text);
      if (!root_)
         return 0;
      model_.loaded_fields = load_fields(run, *root_, model_.fields);
      for (const auto &field : model_.fields) // ascending number: the lower number keeps a shared name
         model_.numbers_by_name.emplace(field.second.name, field.first);
      root_->find("fix/components/component", model_.component_elements);
      build_components_by_name(model_.component_elements, model_.components);
      model_.loaded_messages = load_messages(run, *root_, model_.messages, model_.numbers_by_name, model_.fields,
                                             model_.components, model_.shared_groups);
      return model_.loaded_messages;
   }

   /// Every line written to the error stream so far.
   std::vector<std::string> error_lines() const
   {
      std::vector<std::string> lines;
      std::istringstream in(streams.err.str());
      for (std::string line; std::getline(in, line);)
         lines.push_back(line);
      return lines;
   }

   std::string out_text() const { return streams.out.str(); }

   const MessageSpec &message(const std::string &key) const
   {
      const auto found(model_.messages.find(key));
      if (found == model_.messages.end())
         throw std::runtime_error("no message " + key);
      return found->second;
   }

   ZELK::Run run;
   std::unique_ptr<XmlElement> root_;
   SchemaModel model_;

private:
   zkctest::RunStreams streams;
};

/// The values of a realm as printed, in realm order.
inline std::vector<std::string> printed_values(const RealmValues &realm)
{
   std::vector<std::string> values;
   for (const auto &value : realm)
   {
      std::ostringstream os;
      os << *value.first;
      values.push_back(os.str());
   }
   return values;
}

inline std::vector<std::string> descriptions(const RealmValues &realm)
{
   std::vector<std::string> values;
   for (const auto &value : realm)
      values.push_back(value.second);
   return values;
}

} // namespace ZELK::test
