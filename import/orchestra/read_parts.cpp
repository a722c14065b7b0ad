/*
 * Fills an OrchestraParts from a repository element, with one reader for each kind of part. The
 * readers share a Reading, which carries the file name, the parts and the report. A malformed part
 * is reported and skipped while reading goes on, so one run shows the errors of the whole file.
 * Success is judged at the end by the error count, and after a failure the parts may be partly
 * filled.
 */
#include <cstdlib>

#include "engine/xml_element.hpp"
#include "import/orchestra/names.hpp"
#include "import/orchestra/parts.hpp"
#include "import/schema/report.hpp"

namespace ZELK {

const char *const base_scenario = "base";

namespace {

// Holds references to the arguments of read_orchestra_parts and must not outlive that call. Its
// const methods can still add to the report, since constness does not reach through a reference.
struct Reading
{
   const std::string &file;
   OrchestraParts &parts;
   Report &report;

   Place at(const XmlElement &el) const { return {file, el.GetLineNumber()}; }
   void error(const XmlElement &el, const std::string &text) const { error_at(report, file, el.GetLineNumber(), text); }
};

// An absent attribute and an empty one give the same result; a caller that has to tell them apart
// uses FindAttr itself.
std::string attribute(const XmlElement &el, const char *name)
{
   const std::string *value = el.FindAttr(name);
   return value ? *value : std::string();
}

/// The attribute as a positive number; false when absent or not one.
bool attribute_number(const XmlElement &el, const char *name, unsigned &number)
{
   const std::string text(attribute(el, name));
   // Checking the digits first shuts out the signs and blanks that strtoul would accept. Nine
   // digits at most means 999999999 at most, which fits a 32-bit unsigned. So "007" gives 7, while
   // "0" and "-5" are refused.
   if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
      return false;
   number = static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
   return number > 0;
}

std::string scenario_of(const XmlElement &el)
{
   const std::string scenario(attribute(el, "scenario"));
   return scenario.empty() ? base_scenario : scenario;
}

/// The elements of a section (codeSets/codeSet and the like), in document order.
std::vector<const XmlElement *> section(const XmlElement &root, const char *list, const char *item)
{
   std::vector<const XmlElement *> items;
   // A list element that occurs more than once is read each time, its items following those of the
   // one before.
   for (const XmlElement *el : orchestra_children(root, list))
      for (const XmlElement *child : orchestra_children(*el, item))
         items.push_back(child);
   return items;
}

void read_codesets(const XmlElement &root, Reading &r)
{
   for (const XmlElement *el : section(root, "codeSets", "codeSet"))
   {
      OrchestraCodeSet codeset{attribute(*el, "name"), attribute(*el, "type"), {}, r.at(*el)};
      if (codeset.name.empty() || codeset.type.empty())
      {
         r.error(*el, "codeSet without a name or a type");
         continue;
      }
      // This comes after the check for a name and a type, so a malformed codeSet is an error in
      // whatever scenario. Those of other scenarios are counted and left out, which lets the map
      // be keyed by name alone.
      if (scenario_of(*el) != base_scenario)
      {
         ++r.parts.other_scenarios;
         continue;
      }
      for (const XmlElement *code : orchestra_children(*el, "code"))
      {
         const std::string *value = code->FindAttr("value");
         if (!value || value->empty())
            r.error(*code, "code without a value in codeSet " + codeset.name);
         else
            codeset.codes.push_back({*value, attribute(*code, "name"), r.at(*code)});
      }
      // The name is copied because the codeSet is moved from in the next statement and the error
      // text still needs it. On a repeated name the first definition stays.
      const std::string name(codeset.name);
      if (!r.parts.codesets.emplace(name, std::move(codeset)).second)
         r.error(*el, "codeSet " + name + " defined twice");
   }
}

void read_fields(const XmlElement &root, Reading &r)
{
   for (const XmlElement *el : section(root, "fields", "field"))
   {
      OrchestraField field;
      field.name = attribute(*el, "name");
      field.type = attribute(*el, "type");
      field.place = r.at(*el);
      if (!attribute_number(*el, "id", field.id) || field.name.empty() || field.type.empty())
      {
         r.error(*el, "field without an id number, a name or a type");
         continue;
      }
      // FindAttr separates an absent lengthId, which leaves length_id at 0 for none, from one that
      // is no positive number. A lengthId of "0" is therefore an error and not another way to say
      // none.
      if (el->FindAttr("lengthId") && !attribute_number(*el, "lengthId", field.length_id))
      {
         r.error(*el, "lengthId of field " + field.name + " is no id number");
         continue;
      }
      if (scenario_of(*el) != base_scenario)
      {
         ++r.parts.other_scenarios;
         continue;
      }
      const unsigned id = field.id;
      if (!r.parts.fields.emplace(id, std::move(field)).second)
         r.error(*el, "field id " + std::to_string(id) + " defined twice");
   }
}

/// The refs among the element's children, in document order.
bool read_refs(const XmlElement &el, const std::string &owner, Reading &r, std::vector<OrchestraRef> &refs)
{
   static const struct
   {
      const char *tag;
      OrchestraRef::Kind kind;
   } kinds[] = {{"fieldRef", OrchestraRef::field},
                {"componentRef", OrchestraRef::component},
                {"groupRef", OrchestraRef::group}};
   bool good = true;
   // Children are walked once and each is tried against the three tags. A pass for each tag would
   // group the refs by kind and lose their document order.
   for (const XmlElement *child : *el.GetChildElements())
      for (const auto &kind : kinds)
      {
         if (!is_orchestra_element(*child, kind.tag))
            continue;
         OrchestraRef ref;
         ref.kind = kind.kind;
         ref.scenario = scenario_of(*child);
         ref.presence = attribute(*child, "presence");
         ref.constant = attribute(*child, "value");
         ref.place = r.at(*child);
         // A bad ref makes the result false, but the loop goes on to report the others of the same
         // owner; the break just ends the search of tags for this child.
         if (!attribute_number(*child, "id", ref.id))
         {
            r.error(*child, std::string(kind.tag) + " without an id number in " + owner);
            good = false;
            break;
         }
         for (const XmlElement *rule : orchestra_children(*child, "rule"))
         {
            const std::string when(attribute(*rule, "when"));
            ref.rules.push_back(when.empty() ? attribute(*rule, "name") : when);
         }
         refs.push_back(std::move(ref));
      }
   return good;
}

void read_blocks(const XmlElement &root, const char *list, const char *item, Reading &r,
                 std::map<BlockKey, OrchestraBlock> &blocks)
{
   const bool is_group = std::string(item) == "group";
   for (const XmlElement *el : section(root, list, item))
   {
      OrchestraBlock block;
      block.name = attribute(*el, "name");
      block.scenario = scenario_of(*el);
      block.place = r.at(*el);
      if (!attribute_number(*el, "id", block.id) || block.name.empty())
      {
         r.error(*el, std::string(item) + " without an id number or a name");
         continue;
      }
      if (is_group)
      {
         const XmlElement *count = orchestra_child(*el, "numInGroup");
         if (!count || !attribute_number(*count, "id", block.count_field))
         {
            // The error points at the numInGroup when there is one with a bad id, and at the group
            // itself when it has none.
            r.error(count ? *count : *el, "group " + block.name + " without a numInGroup id number");
            continue;
         }
         block.count_presence = attribute(*count, "presence");
      }
      // One bad ref drops the whole block, so a block in the map has all the refs that its element
      // lists.
      if (!read_refs(*el, std::string(item) + ' ' + block.name, r, block.refs))
         continue;
      // Blocks of other scenarios are kept, unlike fields and codeSets, so id 5 may stand once for
      // base and once for another scenario. Key and name are copied out for the error text before
      // the block is moved.
      const BlockKey key(block.id, block.scenario);
      const std::string name(block.name);
      if (!blocks.emplace(key, std::move(block)).second)
         r.error(*el, std::string(item) + ' ' + name + " (id " + std::to_string(key.first) + ", scenario " +
                         key.second + ") defined twice");
   }
}

void read_messages(const XmlElement &root, Reading &r)
{
   for (const XmlElement *el : section(root, "messages", "message"))
   {
      OrchestraMessage message;
      message.name = attribute(*el, "name");
      message.msgtype = attribute(*el, "msgType");
      message.category = attribute(*el, "category");
      message.scenario = scenario_of(*el);
      message.place = r.at(*el);
      if (message.name.empty() || message.msgtype.empty())
      {
         r.error(*el, "message without a name or a msgType");
         continue;
      }
      // A message without a structure is accepted and simply has no refs.
      const XmlElement *structure = orchestra_child(*el, "structure");
      if (structure && !read_refs(*structure, "message " + message.name, r, message.refs))
         continue;
      // The list takes repeats of a msgType and scenario without complaint; select_messages
      // reports those still there after the merge.
      r.parts.messages.push_back(std::move(message));
   }
}

void read_categories(const XmlElement &root, Reading &r)
{
   // Assigning through the index operator lets the last category of a name win, without a report.
   for (const XmlElement *el : section(root, "categories", "category"))
      r.parts.categories[attribute(*el, "name")] = {attribute(*el, "section"), r.at(*el)};
}

} // namespace

bool read_orchestra_parts(const XmlElement &root, const std::string &file, OrchestraParts &parts, Report &report)
{
   // The report may already hold errors from earlier work, so the count is compared with its
   // starting value and not with zero.
   const unsigned errors_before = report.errors;
   Reading r{file, parts, report};
   parts.version = attribute(root, "version");
   parts.root = r.at(root);
   read_codesets(root, r);
   read_fields(root, r);
   read_blocks(root, "components", "component", r, parts.components);
   read_blocks(root, "groups", "group", r, parts.groups);
   read_messages(root, r);
   read_categories(root, r);
   return report.errors == errors_before;
}

} // namespace ZELK
