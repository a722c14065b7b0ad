/*
 * Folds the parts read from a session file into those of the input, which are changed in place
 * while the session's are only read. Fields, components, groups, codeSets and categories are
 * looked up in the input by their map key: a missing one is copied over, a matching one is left as
 * it is, and a differing one is noted and then replaced. CodeSets also keep the input's extra
 * codes, and the message list is rebuilt with the session's messages in front. The comparisons
 * look at content and pass over the places, since these differ between two files anyway.
 */
#include <algorithm>
#include <set>

#include "import/orchestra/parts.hpp"
#include "import/schema/report.hpp"

namespace ZELK {

namespace {

std::string place_text(const Place &place) { return place.file + ':' + std::to_string(place.line); }

// The rules are compared as a list, so the same conditions in another order make two refs differ.
bool same_ref(const OrchestraRef &a, const OrchestraRef &b)
{
   return a.kind == b.kind && a.id == b.id && a.scenario == b.scenario && a.presence == b.presence &&
          a.constant == b.constant && a.rules == b.rules;
}

// The sizes are tested first because this form of std::equal reads b as far as a goes and would
// run past the end of a shorter b. Order counts: the same refs in another order are a difference.
bool same_refs(const std::vector<OrchestraRef> &a, const std::vector<OrchestraRef> &b)
{
   return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same_ref);
}

// The id is left out because the caller has already matched it as the map key. The type is
// compared by name, so two fields stay alike even when the codeSets of that name differ.
bool alike(const OrchestraField &a, const OrchestraField &b)
{
   return a.name == b.name && a.type == b.type && a.length_id == b.length_id;
}

bool alike(const OrchestraBlock &a, const OrchestraBlock &b)
{
   return a.name == b.name && a.count_field == b.count_field && a.count_presence == b.count_presence &&
          same_refs(a.refs, b.refs);
}

bool alike(const OrchestraMessage &a, const OrchestraMessage &b)
{
   return a.name == b.name && a.category == b.category && same_refs(a.refs, b.refs);
}

// Codes are compared position by position. Two codeSets with the same codes in another order are
// therefore not alike, and the merge then notes them with no codes added.
bool alike(const OrchestraCodeSet &a, const OrchestraCodeSet &b)
{
   if (a.type != b.type || a.codes.size() != b.codes.size())
      return false;
   for (std::size_t i = 0; i < a.codes.size(); ++i)
      if (a.codes[i].value != b.codes[i].value || a.codes[i].name != b.codes[i].name)
         return false;
   return true;
}

const char *const session_kept = "the session file's kept";

/// What a field is defined as: "RawData, data, lengthId 95".
std::string field_text(const OrchestraField &field)
{
   return field.name + ", " + field.type + (field.length_id ? ", lengthId " + std::to_string(field.length_id) : "");
}

/// The note on a part both files define differently, at the input's definition.
void note_differs(const std::string &what, const Place &input, const Place &session, const std::string &kept,
                  Report &report)
{
   note_at(report, input.file, input.line, what + " differs from the one of " + place_text(session) + ": " + kept);
}

void merge_codesets(const OrchestraParts &session, OrchestraParts &parts, Report &report)
{
   for (const auto &entry : session.codesets)
   {
      const auto found = parts.codesets.find(entry.first);
      if (found == parts.codesets.end())
      {
         parts.codesets.insert(entry);
         continue;
      }
      if (alike(found->second, entry.second))
         continue;
      // Starting from the session's codeSet gives the result its type, place, code order and code
      // names; the input contributes nothing but values the session lacks.
      OrchestraCodeSet merged(entry.second);
      std::set<std::string> values;
      for (const OrchestraCode &code : merged.codes)
         values.insert(code.value);
      unsigned added = 0;
      // The insert fails for a value already held, so a shared code keeps the session's name and a
      // repeated one is added once. With session values 0, 1 and input values 1, 2 the result is
      // 0, 1, 2 and added is 1.
      for (const OrchestraCode &code : found->second.codes)
         if (values.insert(code.value).second)
         {
            merged.codes.push_back(code);
            ++added;
         }
      // The note has to come before the assignment below, which overwrites the input's place that
      // it reports.
      note_differs("codeSet " + entry.first, found->second.place, entry.second.place,
                   added ? "the session file's kept, with the " + std::to_string(added) + " codes only " +
                              found->second.place.file + " has"
                         : std::string(session_kept),
                   report);
      found->second = std::move(merged);
   }
}

void merge_fields(const OrchestraParts &session, OrchestraParts &parts, Report &report)
{
   for (const auto &entry : session.fields)
   {
      const auto found = parts.fields.find(entry.first);
      if (found == parts.fields.end())
         parts.fields.insert(entry);
      else if (!alike(found->second, entry.second))
      {
         // Both definitions are spelled out here while the input's is still in the map; the next
         // statement replaces it.
         note_differs("field " + std::to_string(entry.first) + " (" + field_text(found->second) + ")",
                      found->second.place, entry.second.place,
                      "the session file's (" + field_text(entry.second) + ") kept", report);
         found->second = entry.second;
      }
   }
}

// Serves components and groups alike. The key holds the scenario too, so a block with the same id
// but another scenario is added beside the input's and not compared with it.
void merge_blocks(const char *what, const std::map<BlockKey, OrchestraBlock> &session,
                  std::map<BlockKey, OrchestraBlock> &blocks, Report &report)
{
   for (const auto &entry : session)
   {
      const auto found = blocks.find(entry.first);
      if (found == blocks.end())
         blocks.insert(entry);
      else if (!alike(found->second, entry.second))
      {
         // Both names are shown when they differ, as in "Parties, there PartyGroup"; otherwise the
         // difference lies in the count field or the refs and one name is enough.
         const std::string names = found->second.name == entry.second.name
                                      ? found->second.name
                                      : found->second.name + ", there " + entry.second.name;
         note_differs(std::string(what) + ' ' + std::to_string(entry.first.first) + " (" + names + ")",
                      found->second.place, entry.second.place, session_kept, report);
         found->second = entry.second;
      }
   }
}

void merge_categories(const OrchestraParts &session, OrchestraParts &parts, Report &report)
{
   for (const auto &entry : session.categories)
   {
      // When the name is already there, emplace leaves the map unchanged and returns the existing
      // entry. The reference below is thus to the element in the map, and assigning to it replaces
      // the input's category.
      const auto found = parts.categories.emplace(entry);
      OrchestraCategory &category = found.first->second;
      if (found.second || category.section == entry.second.section)
         continue;
      note_differs("category " + entry.first + " (section " + category.section + ", there " + entry.second.section +
                      ")",
                   category.place, entry.second.place, session_kept, report);
      category = entry.second;
   }
}

/// The session file's messages first, then the input's of the types and scenarios it lacks.
void merge_messages(const OrchestraParts &session, OrchestraParts &parts, Report &report)
{
   std::vector<OrchestraMessage> merged(session.messages);
   // The pointers go into session.messages and not into merged, whose elements may move as it
   // grows.
   std::map<std::pair<std::string, std::string>, const OrchestraMessage *> by_type;
   for (const OrchestraMessage &message : session.messages)
      by_type.emplace(std::make_pair(message.msgtype, message.scenario), &message);
   for (OrchestraMessage &message : parts.messages)
   {
      const auto found = by_type.find(std::make_pair(message.msgtype, message.scenario));
      // An input message whose msgType and scenario the session has is dropped, whether alike or
      // not; the note is made just for a difference. Moving from the message is fine because the
      // whole list is replaced after the loop.
      if (found == by_type.end())
         merged.push_back(std::move(message));
      else if (!alike(message, *found->second))
         note_differs("message " + message.name + " (" + message.msgtype + ")", message.place, found->second->place,
                      session_kept, report);
   }
   parts.messages = std::move(merged);
}

} // namespace

void merge_session_parts(const OrchestraParts &session, OrchestraParts &parts, Report &report)
{
   // Each step works on its own member of parts, so their order decides just the order of the
   // notes.
   merge_codesets(session, parts, report);
   merge_fields(session, parts, report);
   merge_blocks("component", session.components, parts.components, report);
   merge_blocks("group", session.groups, parts.groups, report);
   merge_messages(session, parts, report);
   merge_categories(session, parts, report);
   // Adds up the definitions that reading left out of either file, so the count covers both.
   parts.other_scenarios += session.other_scenarios;
   parts.session_file = session.root.file;
}

} // namespace ZELK
