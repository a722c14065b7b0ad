#pragma once
// Shared by the writer tests: a fresh run, a context for the
// default prefix and FIX 4.4, a small hand-built schema, and text helpers.

#include <ctime>
#include <iomanip>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/run.hpp"
#include "generator/generator.hpp"
#include "model/model.hpp"

namespace ZELK::testing {

/// A fresh run on dorir.xml, with default settings.
inline ZELK::Run dorir_run()
{
   ZELK::Run run;
   run.diagnostics.schema = "dorir.xml";
   return run;
}

/// FIX 4.4, the outputs named by the settings (and not opened).
inline GenerationContext dorir_context(const Settings &settings)
{
   GenerationContext ctx(settings);
   ctx.namespace_name = "FIX4400";
   ctx.version_tag = "FIX4400";
   ctx.begin_string = "FIX.4.4";
   ctx.version = 4400;
   return ctx;
}

inline void add_value(FieldSpec &field, const std::string &text, const std::string &description,
                      bool range_bound = false)
{
   if (!field.realm)
      field.realm = std::make_unique<RealmValues>();
   if (range_bound)
      field.realm_kind = FieldSpec::dt_range;
   field.realm->add(create_realm_object(text, field.field_type, range_bound), description);
}

inline FieldSpec &add_field(FieldsByNumber &fields, unsigned number, const std::string &name, FieldType type,
                            bool used = true, const std::string &comment = "")
{
   FieldSpec &field(fields.emplace(number, FieldSpec(name, type)).first->second);
   field.used = used;
   field.comment = comment;
   return field;
}

/// Account: a string with a comment and no realm; MsgType: a string realm with a
/// comment; Side: a char realm; Unused: never referred to; Level: an int range.
inline void add_small_fields(FieldsByNumber &fields)
{
   add_field(fields, 1, "Account", FieldTrait::ft_string, true, "Account \"main\"\nline2");
   FieldSpec &msgtype(add_field(fields, 35, "MsgType", FieldTrait::ft_string, true, "Message type"));
   add_value(msgtype, "D", "NewOrderSingle");
   add_value(msgtype, "0", "Heartbeat");
   FieldSpec &side(add_field(fields, 54, "Side", FieldTrait::ft_char));
   add_value(side, "2", "SELL");
   add_value(side, "1", "BUY");
   add_field(fields, 99, "Unused", FieldTrait::ft_int, false);
   FieldSpec &level(add_field(fields, 1000, "Level", FieldTrait::ft_int));
   add_value(level, "100", "upper bound", true);
   add_value(level, "0", "lower bound", true);
}

/// header, trailer, an admin and an application message, one with a comment.
inline void add_small_messages(MessagesByType &messages)
{
   messages.emplace("header", MessageSpec("header", false));
   messages.emplace("trailer", MessageSpec("trailer", false));
   messages.emplace("0", MessageSpec("Heartbeat", true));
   MessageSpec order("NewOrderSingle", false);
   order.comment = "An \"order\"";
   messages.emplace("D", order);
}

/// The expected text with every line "//-" widened to the separator line.
inline std::string with_separators(const std::string &text)
{
   const std::string divider(fixed_text(cs_divider));
   std::string result;
   std::istringstream in(text);
   for (std::string each; std::getline(in, each);)
      result += (each == "//-" ? divider : each) + '\n';
   return result;
}

inline std::string two_digit_year()
{
   const std::time_t now(std::time(nullptr));
   std::tm local{};
   localtime_r(&now, &local);
   std::ostringstream year;
   year << std::setw(2) << local.tm_year + 1900 - 2000;
   return year.str();
}

/// The creation time becomes <time> and the licence year YY, after checking
/// that the year is this year.
inline std::string masked(std::string text)
{
   const std::string created(fixed_text(cs_generated_by));
   const auto time_at(text.find(created));
   if (time_at != std::string::npos)
   {
      const auto from(time_at + created.size());
      const auto to(text.find(" ***\n", from));
      if (to != std::string::npos)
         text.replace(from, to - from, "<time>");
   }
   const std::string range("Copyright (C) 2026-");
   const auto year_at(text.find(range));
   if (year_at != std::string::npos)
   {
      EXPECT_EQ(text.substr(year_at + range.size(), 2), two_digit_year());
      text.replace(year_at + range.size(), 2, "YY");
   }
   return text;
}

/// What follows the preamble (which ends with the file name line and a separator).
inline std::string after_preamble(const std::string &text, const std::string &file_name)
{
   const std::string end("// " + file_name + "\n" + fixed_text(cs_divider) + "\n");
   const auto at(text.find(end));
   EXPECT_NE(at, std::string::npos) << "no preamble for " << file_name;
   return at == std::string::npos ? text : text.substr(at + end.size());
}

inline std::string preamble_of(const std::string &text, const std::string &file_name)
{
   const std::string end("// " + file_name + "\n" + fixed_text(cs_divider) + "\n");
   const auto at(text.find(end));
   return at == std::string::npos ? std::string() : masked(text.substr(0, at + end.size()));
}

} // namespace ZELK::testing
