#include <deque>
#include <set>

#include "import/orchestra/parts.hpp"
#include "import/orchestra/schema_parts.hpp"
#include "import/schema/record.hpp"
#include "import/schema/report.hpp"

namespace ZELK {

namespace {

struct Layout
{
   const OrchestraParts &parts;
   SchemaRecord &schema;
   Report &report;
   BlockKey header{0, std::string()}, trailer{0, std::string()};
   std::set<std::pair<bool, BlockKey>> wanted; // (is a group, key): written or to be written
   std::deque<std::pair<bool, BlockKey>> to_write;
   std::map<std::string, Place> names; // of the components written, groups included
   bool session_category_noted = false;
};

/// The name a component or group takes in the schema: its own, with its scenario
/// after it when that is not base.
std::string block_name(const OrchestraBlock &block)
{
   return block.scenario == base_scenario ? block.name : block.name + '_' + block.scenario;
}

std::string scenario_text(const OrchestraRef &ref)
{
   return ref.scenario == base_scenario ? std::string() : " of scenario " + ref.scenario;
}

/// Whether the ref is written and whether it is required, from its presence: required
/// is Y; optional (the default) and ignored N; a ref under a rule N, noted; forbidden
/// left out, noted; constant Y, noted with its value. False for a presence unknown.
bool read_presence(const OrchestraRef &ref, const std::string &what, Layout &layout, bool &written, bool &required)
{
   const Place &at = ref.place;
   written = true;
   required = false;
   if (!ref.rules.empty())
   {
      note_at(layout.report, at.file, at.line, what + " is under a rule (" + ref.rules.front() + "): read as optional");
      return true;
   }
   if (ref.presence.empty() || ref.presence == "optional" || ref.presence == "ignored")
      return true;
   if (ref.presence == "required")
      required = true;
   else if (ref.presence == "constant")
   {
      required = true;
      note_at(layout.report, at.file, at.line, what + " is the constant '" + ref.constant + "': read as required");
   }
   else if (ref.presence == "forbidden")
   {
      written = false;
      note_at(layout.report, at.file, at.line, what + " is forbidden: left out");
   }
   else
   {
      error_at(layout.report, at.file, at.line, "unknown presence '" + ref.presence + "' of " + what);
      return false;
   }
   return true;
}

/// The block a component or group ref names; null, with the error reported, when none.
const OrchestraBlock *referenced_block(const OrchestraRef &ref, const std::string &owner, Layout &layout)
{
   const bool is_group = ref.kind == OrchestraRef::group;
   const auto &blocks = is_group ? layout.parts.groups : layout.parts.components;
   const BlockKey key(ref.id, ref.scenario);
   const auto found = blocks.find(key);
   if (found == blocks.end())
   {
      error_at(layout.report, ref.place.file, ref.place.line,
               std::string("unknown ") + (is_group ? "group" : "component") + " id " + std::to_string(ref.id) +
                  scenario_text(ref) + " in " + owner);
      return nullptr;
   }
   if (layout.wanted.insert({is_group, key}).second)
      layout.to_write.push_back({is_group, key});
   return &found->second;
}

/// The items of a list of refs; in a message the header and trailer are left out.
void build_items(const std::vector<OrchestraRef> &refs, const std::string &owner, bool in_message, Layout &layout,
                 std::vector<SchemaItem> &items)
{
   for (const OrchestraRef &ref : refs)
   {
      SchemaItem item;
      item.source = {ref.place.file, ref.place.line};
      std::string what;
      if (ref.kind == OrchestraRef::field)
      {
         const auto field = layout.schema.fields.find(ref.id);
         if (field == layout.schema.fields.end())
         {
            error_at(layout.report, ref.place.file, ref.place.line,
                     "unknown field id " + std::to_string(ref.id) + " in " + owner);
            continue;
         }
         item.kind = SchemaItem::field;
         item.name = field->second.name;
         what = "field " + item.name + " in " + owner;
      }
      else
      {
         const BlockKey key(ref.id, ref.scenario);
         if (in_message && ref.kind == OrchestraRef::component && (key == layout.header || key == layout.trailer))
            continue;
         const OrchestraBlock *block = referenced_block(ref, owner, layout);
         if (!block)
            continue;
         item.kind = SchemaItem::component;
         item.name = block_name(*block);
         what = (ref.kind == OrchestraRef::group ? "group " : "component ") + item.name + " in " + owner;
      }
      bool written = true;
      if (read_presence(ref, what, layout, written, item.required) && written)
         items.push_back(std::move(item));
   }
}

/// A component, or a group as a component that holds a group named after its count field.
void write_block(bool is_group, const OrchestraBlock &block, Layout &layout)
{
   SchemaBlock made;
   made.name = block_name(block);
   made.source = {block.place.file, block.place.line};
   const std::string owner((is_group ? "group " : "component ") + made.name);
   const auto named = layout.names.emplace(made.name, block.place);
   if (!named.second)
   {
      const Place &other = named.first->second;
      error_at(layout.report, block.place.file, block.place.line,
               owner + " has the name of the component or group of " + other.file + ':' + std::to_string(other.line));
      return;
   }
   if (!is_group)
   {
      build_items(block.refs, owner, false, layout, made.items);
      layout.schema.components.push_back(std::move(made));
      return;
   }
   const auto count = layout.schema.fields.find(block.count_field);
   if (count == layout.schema.fields.end())
   {
      error_at(layout.report, block.place.file, block.place.line,
               "unknown field id " + std::to_string(block.count_field) + " in " + owner);
      return;
   }
   SchemaItem group;
   group.kind = SchemaItem::group;
   group.name = count->second.name;
   group.source = made.source;
   group.required = block.count_presence != "optional";
   build_items(block.refs, owner, false, layout, group.members);
   made.items.push_back(std::move(group));
   layout.schema.components.push_back(std::move(made));
}

/// The base scenario's component of the name; its key's id is 0 when there is none.
BlockKey component_named(const OrchestraParts &parts, const char *name)
{
   for (const auto &entry : parts.components)
      if (entry.second.name == name && entry.first.second == base_scenario)
         return entry.first;
   return BlockKey(0, std::string());
}

/// Whether the message is an admin one: its category is in the section Session.
/// A category that no categories section defines is read as the section of its
/// own name (a file may give category="Session" and no categories), noted once.
bool is_admin_message(const OrchestraMessage &message, Layout &layout)
{
   const auto category = layout.parts.categories.find(message.category);
   if (category != layout.parts.categories.end())
      return is_session_section(category->second.section);
   if (!is_session_section(message.category))
      return false;
   if (!layout.session_category_noted)
      note_at(layout.report, message.place.file, message.place.line,
              "category " + message.category + " is in no categories section: read as the section " + message.category +
                 ", its messages admin");
   layout.session_category_noted = true;
   return true;
}

/// Every component and group of the base scenario, and those of others that a ref names.
void write_blocks(Layout &layout)
{
   for (const auto *blocks : {&layout.parts.components, &layout.parts.groups})
      for (const auto &entry : *blocks)
      {
         const bool is_group = blocks == &layout.parts.groups;
         if (entry.first.second == base_scenario && entry.first != layout.header && entry.first != layout.trailer &&
             layout.wanted.insert({is_group, entry.first}).second)
            layout.to_write.push_back({is_group, entry.first});
      }
   while (!layout.to_write.empty())
   {
      const auto next = layout.to_write.front();
      layout.to_write.pop_front();
      const auto &blocks = next.first ? layout.parts.groups : layout.parts.components;
      write_block(next.first, blocks.at(next.second), layout);
   }
}

} // namespace

bool build_orchestra_layout(const OrchestraParts &parts, const std::vector<const OrchestraMessage *> &messages,
                            SchemaRecord &schema, Report &report)
{
   const unsigned errors_before = report.errors;
   Layout layout{parts, schema, report, {}, {}, {}, {}, {}, false};
   layout.header = component_named(parts, header_name);
   layout.trailer = component_named(parts, trailer_name);
   if (!layout.header.first || !layout.trailer.first)
   {
      error_at(report, parts.root.file, parts.root.line,
               "no component StandardHeader or StandardTrailer" +
                  (parts.session_file.empty() ? std::string(": give a file that holds them with --session")
                                              : ", in this file nor in " + parts.session_file));
      return false;
   }
   build_items(parts.components.at(layout.header).refs, "component StandardHeader", false, layout, schema.header);
   build_items(parts.components.at(layout.trailer).refs, "component StandardTrailer", false, layout, schema.trailer);
   for (const OrchestraMessage *message : messages)
   {
      SchemaBlock made;
      made.name = message->name;
      made.msgtype = message->msgtype;
      made.admin = is_admin_message(*message, layout);
      made.source = {message->place.file, message->place.line};
      build_items(message->refs, "message " + message->name, true, layout, made.items);
      schema.messages.push_back(std::move(made));
   }
   write_blocks(layout);
   return report.errors == errors_before;
}

} // namespace ZELK
