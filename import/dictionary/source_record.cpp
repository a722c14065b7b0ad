#include "common/source_place.hpp"
#include "import/dictionary/parts.hpp"
#include "import/schema/source_document.hpp"
#include "import/schema/writer.hpp"

namespace ZELK {

void record_source(const SourceDocument &doc, const std::string &path, std::vector<TextEdit> &edits)
{
   const XmlElement &root = *doc.root;
   if (root.FindAttr(source_attribute))
      return; // imported before: its record names the first input already
   const auto tag = doc.tag_of.find(&root);
   if (tag == doc.tag_of.end())
      return;
   const RawTag &raw = doc.tags[tag->second];
   TextEdit edit;
   edit.begin = edit.end = raw.begin + 1 + raw.name.size(); // after the root's name
   edit.text = std::string(" ") + source_attribute + '=' + quoted_attribute(path);
   edits.push_back(std::move(edit));
}

} // namespace ZELK
