/*
 * Turns the flat MsgContents rows into the nested item lists of header, trailer, messages and
 * components. Owners are collected by ComponentID first, then each row is handed to its owner, and
 * at last an owner's rows are sorted by position and folded into groups by their indent. The
 * schema's fields must be filled beforehand, since a row gives a field by tag number and takes its
 * name from there. Bad records are reported and skipped, and the result tells whether any error
 * was added.
 */
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "import/repository/files.hpp"
#include "import/repository/parts.hpp"
#include "import/schema/record.hpp"
#include "import/schema/report.hpp"

namespace ZELK {

namespace {

/// One MsgContents row: a field tag or component name at a depth and position.
struct ContentRow
{
   int line = 0;
   // All digits make it a field tag; anything else is taken as a component name.
   std::string tag_text;
   // 0 is the owner's top level, and each enclosing group adds one.
   unsigned indent = 0;
   // Fractions are accepted, so a row at 2.5 sorts between rows at 2 and 3.
   double position = 0;
   bool required = false;
};

/// A message or component, by the ComponentID its rows name.
struct Owner
{
   std::string name;
   bool is_message = false;
   // An index and not a pointer, because the vectors may reallocate while owners are still being
   // added. It means nothing for the header and trailer, which items_of picks by name.
   std::size_t index = 0; // into the schema's messages or components
   std::vector<ContentRow> rows;
};

// What the steps of one read_layout call share. It holds references, so it must not outlive the
// files, schema and report it was made from.
struct Layout
{
   const RepositoryFile &contents;
   SchemaRecord &schema;
   std::map<std::string, Owner> owners;   // by ComponentID
   std::set<std::string> component_names; // the components a row may name
   Report &report;
};

bool read_position(const std::string *text, double &position)
{
   if (!text || text->empty())
      return false;
   char *stop = nullptr;
   position = std::strtod(text->c_str(), &stop);
   // Text left after the number, as in "3x", makes it fail; position has been written by then, so
   // callers must heed the result.
   return !*stop;
}

// Messages and components go into one map, so a ComponentID has to be unique across both files: a
// later record with the same id takes over the entry.
void collect_owners(const RepositoryFiles &files, Layout &layout)
{
   for (const RepositoryRecord &record : files.messages.records)
   {
      const std::string *id = record.text("ComponentID");
      const std::string *name = record.text("Name");
      const std::string *msgtype = record.text("MsgType");
      if (!id || !name || !msgtype || name->empty() || msgtype->empty())
      {
         error_at(layout.report, files.messages.name, record.line,
                  "Message without a ComponentID, a Name or a MsgType");
         continue;
      }
      const std::string *section = record.text("SectionID");
      SchemaBlock message;
      message.name = *name;
      message.msgtype = *msgtype;
      // A message without a SectionID is not an admin message.
      message.admin = section && is_session_section(*section);
      message.source = {files.messages.name, record.line};
      // size() is read before the push_back below, so it is the index this message is about to
      // get: 0 for the first.
      layout.owners[*id] = {*name, true, layout.schema.messages.size(), {}};
      layout.schema.messages.push_back(std::move(message));
   }
   for (const RepositoryRecord &record : files.components.records)
   {
      const std::string *id = record.text("ComponentID");
      const std::string *name = record.text("Name");
      if (!id || !name || name->empty())
      {
         error_at(layout.report, files.components.name, record.line, "Component without a ComponentID or a Name");
         continue;
      }
      layout.owners[*id] = {*name, false, layout.schema.components.size(), {}};
      layout.component_names.insert(*name);
      // Header and trailer have lists of their own in the schema, so they make no component block.
      // Their names are still recorded above, since rows may refer to them and read_layout checks
      // that both exist.
      if (*name != header_name && *name != trailer_name)
         layout.schema.components.push_back({*name, std::string(), false, {}, {files.components.name, record.line}});
   }
}

/// The list an owner's items go to.
std::vector<SchemaItem> &items_of(const Owner &owner, SchemaRecord &schema)
{
   if (owner.is_message)
      return schema.messages[owner.index].items;
   // The names must be tested before the index is used: no block was pushed for these two, so
   // their index belongs to another component or to none.
   if (owner.name == header_name)
      return schema.header;
   if (owner.name == trailer_name)
      return schema.trailer;
   return schema.components[owner.index].items;
}

void collect_rows(Layout &layout)
{
   for (const RepositoryRecord &record : layout.contents.records)
   {
      ContentRow row;
      row.line = record.line;
      const std::string *id = record.text("ComponentID");
      const std::string *tag_text = record.text("TagText");
      const std::string *reqd = record.text("Reqd");
      if (!id || !tag_text || tag_text->empty() || !record_number(record.text("Indent"), row.indent) ||
          !read_position(record.text("Position"), row.position))
      {
         error_at(layout.report, layout.contents.name, record.line,
                  "MsgContent without a ComponentID, a TagText, an Indent or a Position");
         continue;
      }
      const auto owner = layout.owners.find(*id);
      if (owner == layout.owners.end())
      {
         error_at(layout.report, layout.contents.name, record.line,
                  "MsgContent of ComponentID " + *id + ", which is no message or component");
         continue;
      }
      row.tag_text = *tag_text;
      // Anything but "1", an absent Reqd included, makes the item optional.
      row.required = reqd && *reqd == "1";
      owner->second.rows.push_back(row);
   }
}

// An empty text would pass as a number; collect_rows has already refused rows with an empty
// TagText.
bool is_tag_number(const std::string &text) { return text.find_first_not_of("0123456789") == std::string::npos; }

/// The item a row names; false, with the error reported, when it names nothing known.
bool resolve_row(const ContentRow &row, const Owner &owner, Layout &layout, SchemaItem &item)
{
   item.required = row.required;
   item.source = {layout.contents.name, row.line};
   if (is_tag_number(row.tag_text))
   {
      unsigned tag = 0;
      // Digits alone do not make a usable tag: 4294967296 is too large for record_number, and
      // end() then sends it down the same path as an undefined tag.
      const auto field =
         record_number(&row.tag_text, tag) ? layout.schema.fields.find(tag) : layout.schema.fields.end();
      if (field == layout.schema.fields.end())
      {
         error_at(layout.report, layout.contents.name, row.line,
                  "unknown field tag " + row.tag_text + " in " + owner.name);
         return false;
      }
      item.kind = SchemaItem::field;
      item.name = field->second.name;
      return true;
   }
   if (!layout.component_names.count(row.tag_text))
   {
      error_at(layout.report, layout.contents.name, row.line,
               "unknown component " + row.tag_text + " in " + owner.name);
      return false;
   }
   item.kind = SchemaItem::component;
   item.name = row.tag_text;
   return true;
}

/// The rows from i on at the given depth, a field followed by deeper rows being
/// the count field of a repeating group that holds them.
void build_items(const Owner &owner, std::size_t &i, unsigned indent, Layout &layout, std::vector<SchemaItem> &out)
{
   const std::vector<ContentRow> &rows = owner.rows;
   // A shallower row ends the loop and stays unread for the caller, which shares i. With indents
   // 0, 1, 1, 0 the first row opens a group, the nested call takes the next two and returns with i
   // at 3, and the last row is again a top-level item.
   while (i < rows.size() && rows[i].indent >= indent)
   {
      const ContentRow &row = rows[i++];
      // Reached when the depth jumps: after a row at 0, a row at 2 enters the nested call for
      // depth 1 and is too deep there. So is a first row at depth 1. The row is already consumed,
      // so the loop moves on.
      if (row.indent > indent)
      {
         error_at(layout.report, layout.contents.name, row.line,
                  row.tag_text + " in " + owner.name + " is indented below no repeating group");
         continue;
      }
      SchemaItem item;
      const bool known = resolve_row(row, owner, layout, item);
      // Deeper rows are built even below an unknown row, so that they are consumed and their own
      // errors show; the finished item is then dropped.
      if (i < rows.size() && rows[i].indent > indent)
      {
         // Reported at the first nested row, and not for an unknown row, which resolve_row has
         // already reported.
         if (known && item.kind == SchemaItem::component)
            error_at(layout.report, layout.contents.name, rows[i].line,
                     rows[i].tag_text + " in " + owner.name + " is indented below component " + item.name);
         item.kind = SchemaItem::group;
         build_items(owner, i, indent + 1, layout, item.members);
      }
      // A message's reference to the header or trailer is left out, because the schema keeps those
      // two apart from the messages. Inside a component such a reference stays.
      const bool is_frame =
         item.kind == SchemaItem::component && (item.name == header_name || item.name == trailer_name);
      if (known && !(is_frame && owner.is_message))
         out.push_back(std::move(item));
   }
}

} // namespace

bool read_layout(const RepositoryFiles &files, SchemaRecord &schema, Report &report)
{
   const unsigned errors_before = report.errors;
   Layout layout{files.contents, schema, {}, {}, report};
   collect_owners(files, layout);
   collect_rows(layout);
   for (auto &entry : layout.owners)
   {
      Owner &owner = entry.second;
      // A stable sort keeps rows of equal position in file order.
      std::stable_sort(owner.rows.begin(), owner.rows.end(),
                       [](const ContentRow &a, const ContentRow &b) { return a.position < b.position; });
      std::size_t i = 0;
      // At depth 0 no row is shallower, so this one call consumes all the owner's rows.
      build_items(owner, i, 0, layout, items_of(owner, schema));
   }
   if (!layout.component_names.count(header_name) || !layout.component_names.count(trailer_name))
      error_in(report, files.components.name, "no StandardHeader or StandardTrailer component");
   return report.errors == errors_before;
}

} // namespace ZELK
