#include "import/dictionary/text_edits.hpp"

#include <algorithm>

#include "import/schema/report.hpp"

namespace ZELK {

namespace {

void in_document_order(std::vector<TextEdit> &edits)
{
   std::stable_sort(edits.begin(), edits.end(), [](const TextEdit &a, const TextEdit &b) { return a.begin < b.begin; });
}

} // namespace

std::string apply_edits(const std::string &text, std::vector<TextEdit> edits)
{
   in_document_order(edits);
   std::string out;
   out.reserve(text.size() + 64 * edits.size());
   std::size_t done = 0;
   for (const TextEdit &edit : edits)
   {
      out.append(text, done, edit.begin - done);
      out += edit.text;
      done = edit.end;
   }
   out.append(text, done, std::string::npos);
   return out;
}

void note_edits(Report &report, const std::string &file, std::vector<TextEdit> edits)
{
   in_document_order(edits);
   for (const TextEdit &edit : edits)
      if (!edit.note.empty())
         note_at(report, file, edit.line, edit.note);
}

} // namespace ZELK
