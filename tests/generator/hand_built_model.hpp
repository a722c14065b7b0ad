#pragma once
// Small hand-built models and text helpers shared by the writer tests.

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "common/run.hpp"
#include "generator/generator.hpp"
#include "run_streams.hpp"

namespace ZELK::testing_support {

/// A fresh run (default settings, no diagnostics) for each test, printing into streams.
class WriterTest : public ::testing::Test
{
protected:
   WriterTest() { streams.attach(run); }

   ZELK::Run run;
   zkctest::RunStreams streams;
};

inline FieldTrait trait(unsigned number, FieldType type, int position, bool mandatory = false, int component = 0)
{
   return FieldTrait(number, type, position, mandatory, false, component, false);
}

inline FieldTrait group_trait(unsigned number, int position, bool mandatory = false)
{
   return FieldTrait(number, FieldTrait::ft_int, position, mandatory, true, 0, false);
}

inline MessageSpec record(const std::string &name, std::initializer_list<FieldTrait> traits, bool admin = false)
{
   MessageSpec result(name, admin);
   for (const FieldTrait &t : traits)
      result.fields.insert(t);
   return result;
}

inline void add_field(FieldsByNumber &fields, unsigned number, const std::string &name,
                      FieldType type = FieldTrait::ft_string, bool used = true)
{
   FieldSpec field(name, type);
   field.used = used;
   fields.emplace(number, std::move(field));
}

/// Stores a copy of the group as a shared definition under its number and hash.
inline void share(SharedGroups &shared, unsigned number, const MessageSpec &group, uint32_t share_count)
{
   MessageSpec copy(group);
   copy.share_count = share_count;
   shared[number].emplace(group.hash, copy);
}

/// The text with every "$SEP" replaced by the separator line.
inline std::string expand(std::string text)
{
   const std::string marker("$SEP"), &divider(fixed_text(cs_divider));
   for (std::string::size_type at(text.find(marker)); at != std::string::npos; at = text.find(marker, at))
   {
      text.replace(at, marker.size(), divider);
      at += divider.size();
   }
   return text;
}

/// The creation-time line blanked and the licence year masked, so two texts
/// written at different moments compare equal.
inline std::string masked(const std::string &text)
{
   std::istringstream in(text);
   std::string result, row;
   const std::string created(fixed_text(cs_generated_by));
   const std::string &licence_start(fixed_text(cs_copyright));
   const std::string year_before(licence_start.substr(licence_start.rfind('\n') + 1));
   while (std::getline(in, row))
   {
      if (row.compare(0, created.size(), created) == 0)
         row = created + "<time>";
      else if (!year_before.empty() && row.compare(0, year_before.size(), year_before) == 0 &&
               row.size() >= year_before.size() + 2)
         row.replace(year_before.size(), 2, "YY");
      result += row + '\n';
   }
   return result;
}

/// Empty string streams for every output.
inline void open_string_outputs(GenerationContext &ctx)
{
   for (OutputFile &output : ctx.outputs)
      output.stream = std::make_unique<std::ostringstream>();
}

/// FIX 4.4 in namespace ns, the outputs named by the settings and written to string streams.
inline GenerationContext make_context(const Settings &settings, const std::string &ns = "FIX4400")
{
   GenerationContext ctx(settings);
   ctx.namespace_name = ns;
   ctx.version_tag = ns;
   ctx.version = 4400;
   ctx.begin_string = "FIX.4.4";
   open_string_outputs(ctx);
   return ctx;
}

inline std::string text_of(GenerationContext &ctx, GenerationContext::Output which)
{
   return static_cast<std::ostringstream &>(ctx.out(which)).str();
}

} // namespace ZELK::testing_support
