// The names the writers put into the generated classes and the names the checks keep
// group classes from taking agree: every name a class's text uses, given to a group
// that the class holds, is reported (but for the one harmless name, which this test
// and the table both give), and every name the table says a writer declares is in
// that writer's text.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "generator/class_names.hpp"
#include "two_passes.hpp"

using namespace ZELK;
using namespace ZELK::testing_support;

namespace {

const char *const cpp_keywords[] = {"bool",   "case", "class",   "const",    "default",     "enum",  "explicit",
                                    "if",     "new",  "nullptr", "public",   "return",      "short", "static",
                                    "switch", "this", "true",    "unsigned", "static_cast", "void"};

// A group of one field, named by its text.
std::string group(const std::string &name, const char *field = "Text")
{
   return "<group name='" + name + "' required='N'><field name='" + std::string(field) + "' required='N'/></group>";
}

/// Where a group of a kind of class goes: the text it follows in the schema.
struct Kind
{
   const char *name;
   unsigned classes;    // ClassKinds
   const char *opening; // the line that opens the class in the classes header
   std::string after;   // a group added right after this text is held by the class
};

class ClassNames : public TwoPasses
{
protected:
   // The sample schema, each kind of class holding groups: the header, trailer and
   // NewOrderSingle one, Heartbeat (an admin message) two, Quote's NoPartyIDs a nested one.
   std::string base_schema()
   {
      std::string schema(replaced(sample_schema, "<field name='MsgType' required='Y'/>",
                                  "<field name='MsgType' required='Y'/>" + group("NoHops")));
      schema = replaced(schema, "<field name='CheckSum' required='Y'/>",
                        "<field name='CheckSum' required='Y'/>" + group("NoHops"));
      schema = replaced(schema, "<field name='TestReqID' required='N'/>",
                        "<field name='TestReqID' required='N'/>" + group("NoHops") +
                           "<component name='Parties' required='N'/>");
      schema = replaced(schema, "<field name='Text' required='N'/>\n      </group>",
                        "<field name='Text' required='N'/>" + group("NoHops", "PartyID") + "\n      </group>");
      return replaced(schema, "<field number='999' ",
                      "<field number='627' name='NoHops' type='NUMINGROUP'/>\n    <field number='999' ");
   }

   const std::vector<Kind> kinds{
      {"the header", in_header, "class header : public MessageBase", "<field name='MsgType' required='Y'/>"},
      {"the trailer", in_trailer, "class trailer : public MessageBase", "<field name='CheckSum' required='Y'/>"},
      {"an admin message", in_message, "class Heartbeat : public Message", "<field name='TestReqID' required='N'/>"},
      {"an application message", in_message, "class NewOrderSingle : public Message",
       "<field name='ClOrdID' required='Y'/>"},
      {"a group", in_group, "   class NoPartyIDs : public GroupBase // depth: 1\n" /* Quote's, the last */,
       group("NoHops", "PartyID")},
   };

   /// The text of the class that the opening line opens, without its group classes and comments.
   static std::string class_text(const std::string &classes, const std::string &opening)
   {
      const std::size_t start(classes.rfind(opening));
      EXPECT_NE(start, std::string::npos) << opening;
      const std::size_t indent(opening.find_first_not_of(' '));
      const std::string end(std::string(indent, ' ') + "};");
      std::string text, row;
      std::istringstream in(classes.substr(start));
      std::string nested_end; // while in a group class: the line that ends it
      while (std::getline(in, row) && row != end)
      {
         if (!nested_end.empty())
         {
            if (row == nested_end)
               nested_end.clear();
            continue;
         }
         const std::size_t at(row.find_first_not_of(" \t"));
         if (at != std::string::npos && at > indent && row.compare(at, 6, "class ") == 0)
         {
            nested_end = row.substr(0, at) + "};";
            continue;
         }
         text += row.substr(0, row.find("//")) + '\n';
      }
      return text;
   }

   /// The identifiers of the text but those after . or -> (members of other objects).
   static std::set<std::string> identifiers(const std::string &text)
   {
      std::set<std::string> names;
      for (std::size_t i = 0; i < text.size();)
      {
         const unsigned char c(text[i]);
         if (!std::isalnum(c) && c != '_')
         {
            ++i;
            continue;
         }
         std::size_t end(i);
         while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
            ++end;
         const bool member_access((i >= 1 && text[i - 1] == '.') || (i >= 2 && text.compare(i - 2, 2, "->") == 0));
         if (!std::isdigit(c) && !member_access)
            names.insert(text.substr(i, end - i));
         i = end;
      }
      return names;
   }

   /// The names of the sample's fields and messages, which a schema gives and the checks compare among themselves.
   std::set<std::string> schema_names(const std::string &schema)
   {
      std::set<std::string> names{"header", "trailer"};
      for (std::size_t at(schema.find(" name='")); at != std::string::npos; at = schema.find(" name='", at + 1))
         names.insert(schema.substr(at + 7, schema.find('\'', at + 7) - at - 7));
      return names;
   }

   /// Both passes in a fresh run.
   void compile_afresh(const std::string &schema)
   {
      next_run();
      compile(schema);
   }

   /// The schema with a group of the name (its own count field, number 9000) held by the kind's class.
   std::string with_group(const std::string &schema, const Kind &kind, const std::string &name)
   {
      return replaced(replaced(schema, kind.after, kind.after + group(name)), "<field number='999' ",
                      "<field number='9000' name='" + name + "' type='NUMINGROUP'/>\n    <field number='999' ");
   }
};

TEST_F(ClassNames, EveryNameAClassUsesIsKeptFromItsGroups)
{
   const std::string schema(base_schema());
   compile_afresh(schema);
   ASSERT_EQ(0u, run.diagnostics.errors) << err;
   const std::string classes(text_of(ctx, GenerationContext::classes_hpp));
   std::set<std::string> ignored(schema_names(schema));
   ignored.insert(std::begin(cpp_keywords), std::end(cpp_keywords));
   // the one name of a class's text that a group may take: the parameter of process, whose body
   // names no group class (its class holds the group, the parameter hides it only in that body)
   const std::set<std::string> harmless{"rt"};
   std::set<std::string> other_locals;
   for (const ClassNameEntry &entry : class_names)
      if (entry.role == ClassNameEntry::other_local)
         other_locals.emplace(entry.text);
   EXPECT_EQ(harmless, other_locals);

   std::map<unsigned, std::set<std::string>> written; // by kind, every name its classes' texts use
   for (const Kind &kind : kinds)
   {
      const std::set<std::string> used(identifiers(class_text(classes, kind.opening)));
      written[kind.classes].insert(used.begin(), used.end());
      // a group of a harmless name is accepted in the class, so the failures below are the name's
      compile_afresh(with_group(schema, kind, "NoNeutralGroup"));
      ASSERT_EQ(0u, run.diagnostics.errors) << kind.name << ": " << err;
      for (const std::string &name : used)
      {
         if (ignored.count(name))
            continue;
         compile_afresh(with_group(schema, kind, name));
         if (harmless.count(name))
         {
            EXPECT_EQ(0u, run.diagnostics.errors) << "a group '" << name << "' in " << kind.name << ": " << err;
            continue;
         }
         EXPECT_NE(0u, run.diagnostics.errors) << "a group '" << name << "' in " << kind.name << " is not reported";
         EXPECT_NE(std::string::npos, err.find("'" + name + "'")) << err;
      }
   }
   // what the table says a writer declares, the writer's text holds
   for (const ClassNameEntry &entry : class_names)
   {
      if (entry.role == ClassNameEntry::inherited)
         continue;
      for (const unsigned kind : {in_header, in_trailer, in_message, in_group})
      {
         if (entry.classes & kind)
         {
            EXPECT_EQ(1u, written[kind].count(std::string(entry.text)))
               << entry.text << " is in the table, not in the text of a class of kind " << kind;
         }
      }
   }
}

} // namespace
