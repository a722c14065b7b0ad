/*
 * Takes the messages that a list does not keep out of a dictionary, as edits that delete their
 * bytes. The choice is made on the parsed elements, and the tag table then leads back to their
 * place in the text. Edits already collected inside a deleted message are dropped, so this has to
 * run after the passes that edit messages.
 */
#include <algorithm>

#include "common/attributes.hpp"
#include "import/dictionary/parts.hpp"
#include "import/schema/message_list.hpp"
#include "import/schema/source_document.hpp"

namespace ZELK {

namespace {

/// The bytes of the element with its line: from the line's start when only blanks
/// stand before it, to its end tag and the line end after it when only blanks follow.
bool element_bytes(const SourceDocument &doc, const XmlElement &el, std::size_t &begin, std::size_t &end)
{
   const auto tag = doc.tag_of.find(&el);
   if (tag == doc.tag_of.end())
      return false;
   const std::string &text(doc.text);
   const RawTag &raw = doc.tags[tag->second];
   begin = raw.begin;
   end = raw.end;
   // The two ends are equal for an empty tag, which is complete already; otherwise the range must
   // run on past the '>' of the end tag.
   if (raw.content_end != raw.end)
   {
      end = text.find('>', raw.content_end);
      if (end == std::string::npos)
         return false;
      ++end;
   }
   std::size_t before = begin;
   while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t'))
      --before;
   std::size_t after = end;
   while (after < text.size() && (text[after] == ' ' || text[after] == '\t' || text[after] == '\r'))
      ++after;
   // An element alone on its line takes its indent and line end with it, so no blank line stays
   // behind. Beside other text only its own bytes go.
   if ((before == 0 || text[before - 1] == '\n') && after < text.size() && text[after] == '\n')
   {
      begin = before;
      end = after + 1;
   }
   return true;
}

/// The edits that lie inside a removed range are left out: what they change goes.
void drop_edits_inside(const std::vector<std::pair<std::size_t, std::size_t>> &removed, std::vector<TextEdit> &edits)
{
   edits.erase(std::remove_if(edits.begin(), edits.end(),
                              [&removed](const TextEdit &edit) {
                                 for (const auto &range : removed)
                                    if (edit.begin >= range.first && edit.end <= range.second)
                                       return true;
                                 return false;
                              }),
               edits.end());
}

} // namespace

bool drop_unlisted_messages(const SourceDocument &doc, const std::vector<ListedMessage> &list, Report &report,
                            std::vector<TextEdit> &edits)
{
   XmlElement::XmlSet found;
   doc.root->find("fix/messages/message", found);
   // Elements, messages and kept share one index from here on.
   const std::vector<const XmlElement *> elements(found.begin(), found.end());
   std::vector<MessageEntry> messages;
   for (const XmlElement *el : elements)
      messages.push_back(
         {trimmed_attr(*el, "name"), trimmed_attr(*el, "msgtype"), is_admin_msgcat(trimmed_attr(*el, "msgcat"))});
   std::vector<bool> kept;
   // On failure the edits are still as they came in.
   if (!select_listed_messages(list, messages, doc.name, kept, report))
      return false;
   note_kept_messages(messages, kept, doc.name, report);
   std::vector<std::pair<std::size_t, std::size_t>> removed;
   for (std::size_t i = 0; i < elements.size(); ++i)
   {
      std::size_t begin = 0, end = 0;
      if (!kept[i] && element_bytes(doc, *elements[i], begin, end))
         removed.emplace_back(begin, end);
   }
   // Must come before the deletions are added, since each of them lies inside its own range and
   // would be dropped too.
   drop_edits_inside(removed, edits);
   for (const auto &range : removed)
   {
      TextEdit edit;
      edit.begin = range.first;
      edit.end = range.second;
      edits.push_back(std::move(edit));
   }
   return true;
}

} // namespace ZELK
