/*
 * Makes a schema record from a parsed Orchestra document in steps that depend on each other. The
 * version is settled before the session layer is dealt with, because it decides whether one is
 * required. Messages are selected after the merge, so the session's take part in the choice. The
 * selection holds pointers into the parts' message list, which must stay unchanged until the
 * layout is built.
 */
#include "import/orchestra/schema.hpp"

#include <map>
#include <set>

#include "import/orchestra/parts.hpp"
#include "import/orchestra/schema_parts.hpp"
#include "import/schema/record.hpp"
#include "import/schema/report.hpp"
#include "import/schema/version.hpp"

namespace ZELK {

namespace {

/// The FIX version the schema is of: the file's own when it names a published
/// one, else the option's, which never stands in for a version the file names.
bool read_version(const OrchestraParts &parts, const OrchestraOptions &options, SchemaRecord &schema,
                  FixVersion &version, Report &report)
{
   const Place &root = parts.root;
   schema.version = parts.version;
   const bool names_one = parse_fix_version(parts.version, version) && is_published_version(version);
   // An option that repeats the file's own version is ignored. With the file at FIX.4.4, the
   // option FIX.4.4 leaves based false and the file's version in use, while FIX.5.0 makes it true
   // and ends in the error below.
   const bool based = !options.base_version.empty() && !(names_one && options.base_version == parts.version);
   if (!based && !names_one)
   {
      error_at(report, root.file, root.line,
               "version '" + parts.version +
                  "' names no FIX version: give the one it stands on with --base-version (FIX.4.4, FIX.5.0SP2, "
                  "FIX.Latest)");
      return false;
   }
   if (based)
   {
      // Parsing writes the option's version over whatever the file's text left in version, so from
      // here on version stands for the option.
      if (!parse_fix_version(options.base_version, version) || !is_published_version(version))
      {
         error_in(report, "zkc-import",
                  "--base-version '" + options.base_version + "' names no FIX version (" + published_versions + ")");
         return false;
      }
      if (names_one)
      {
         error_at(report, root.file, root.line,
                  "version '" + parts.version + "' is a FIX version: --base-version " + options.base_version +
                     " is only for a file whose version names none");
         return false;
      }
      note_at(report, root.file, root.line,
              "version '" + parts.version + "' read as " + options.base_version + " (--base-version)");
      schema.version = options.base_version;
   }
   set_schema_root(version, schema);
   if (stands_on_fixt(version))
      note_at(report, root.file, root.line,
              "version " + schema.version + " (" + version_in_words(version) +
                 ") read as FIXT 1.1, with its session layer");
   return true;
}

/// One message per msgType, in the order of their first definition: the one of
/// the scenario asked for where there is one, else the base scenario's.
bool select_messages(const OrchestraParts &parts, const OrchestraOptions &options,
                     std::vector<const OrchestraMessage *> &selected, Report &report)
{
   const std::string wanted(options.scenario.empty() ? base_scenario : options.scenario);
   std::vector<std::string> order;
   std::map<std::string, std::map<std::string, const OrchestraMessage *>> by_type; // msgType -> scenario -> message
   bool good = true, wanted_seen = false;
   for (const OrchestraMessage &message : parts.messages)
   {
      auto &scenarios = by_type[message.msgtype];
      // An empty inner map means the msgType is new. The order is kept in a list of its own
      // because the map sorts by msgType.
      if (scenarios.empty())
         order.push_back(message.msgtype);
      wanted_seen = wanted_seen || message.scenario == wanted;
      const auto added = scenarios.emplace(message.scenario, &message);
      // The first definition stays, and the loop goes on so that further repeats are reported too.
      if (!added.second)
      {
         error_at(report, message.place.file, message.place.line,
                  "message " + message.name + ": msgType " + message.msgtype + " of scenario " + message.scenario +
                     " is already " + added.first->second->name + "'s");
         good = false;
      }
   }
   // Without this check, a scenario that no message has would quietly give the base messages
   // throughout.
   if (!wanted_seen && !parts.messages.empty())
   {
      error_at(report, parts.root.file, parts.root.line, "no message of scenario " + wanted + " (--scenario)");
      return false;
   }
   unsigned left_out = 0;
   for (const std::string &msgtype : order)
   {
      const auto &scenarios = by_type[msgtype];
      auto chosen = scenarios.find(wanted);
      if (chosen == scenarios.end())
         chosen = scenarios.find(base_scenario);
      if (chosen != scenarios.end())
         selected.push_back(chosen->second);
      // Counts the definitions not chosen. A msgType in base, X and Y with X wanted leaves out 2;
      // one in Y alone has neither X nor base, so nothing is selected and 1 is left out.
      left_out += static_cast<unsigned>(scenarios.size()) - (chosen != scenarios.end() ? 1 : 0);
   }
   if (left_out)
      note_at(report, parts.root.file, parts.root.line,
              counted(left_out, "message") + " of a scenario other than " + wanted +
                 " left out: one message per msgType");
   return good;
}

/// A version from FIX 5.0 on takes its session layer from the session file
/// unless the input has its own.
bool has_session_layer(const OrchestraParts &parts)
{
   // The header component alone stands for the session layer, and it counts in any scenario.
   for (const auto &component : parts.components)
      if (component.second.name == header_name)
         return true;
   return false;
}

} // namespace

bool build_orchestra_schema(const OrchestraDocument &input, const OrchestraDocument &session,
                            const OrchestraOptions &options, SchemaRecord &schema, Report &report)
{
   schema.origin = "FIX Orchestra";
   OrchestraParts parts;
   if (!read_orchestra_parts(*input.root, input.name, parts, report))
      return false;
   // Tested before the merge, since the session's own messages would otherwise fill the list and
   // hide that the input has none.
   if (parts.messages.empty())
   {
      // a profile of fields and codeSets alone, or of components: its schema would hold none of its own
      error_at(report, parts.root.file, parts.root.line, "no messages in this file: there is nothing of it to compile");
      return false;
   }
   FixVersion version;
   if (!read_version(parts, options, schema, version, report))
      return false;
   // A session document that is given is merged whatever the version; the version matters just
   // when there is none.
   if (session.root)
   {
      OrchestraParts session_parts;
      if (!read_orchestra_parts(*session.root, session.name, session_parts, report))
         return false;
      // The merge copies what it takes, so parts keeps no pointer into session_parts, which ends
      // with this block.
      merge_session_parts(session_parts, parts, report);
   }
   else if (stands_on_fixt(version) && !has_session_layer(parts))
   {
      error_at(report, parts.root.file, parts.root.line,
               schema.version +
                  " stands on the FIXT 1.1 session layer, which this file does not hold: give it with --session "
                  "(FIXTSession.xml)");
      return false;
   }
   std::vector<const OrchestraMessage *> messages;
   if (!select_messages(parts, options, messages, report))
      return false;
   std::set<std::string> message_names;
   // Names come from the selected messages alone, so a field is not renamed on account of a
   // message that was left out.
   for (const OrchestraMessage *message : messages)
      message_names.insert(message->name);
   const bool fields_built = build_orchestra_fields(parts, message_names, schema, report);
   // The layout is built first in this expression so that its errors are reported even when the
   // fields have already failed.
   return build_orchestra_layout(parts, messages, schema, report) && fields_built;
}

} // namespace ZELK
