#include "import/dictionary/text_edits.hpp"

#include <algorithm>

#include "import/schema/report.hpp"

namespace ZELK {

namespace {

void in_document_order(std::vector<TextEdit> &edits)
{
   std::stable_sort(edits.begin(), edits.end(), [](const TextEdit &a, const TextEdit &b) { return a.begin < b.begin; });
}

/// The replacement with as many line ends as the bytes it replaces: the lines short
/// follow as empty ones (in the text's own line end), the first lines too many are
/// each joined to the next at one blank, their line end and indentation dropped.
std::string keeping_lines(const std::string &replaced, const std::string &text)
{
   const auto had = std::count(replaced.begin(), replaced.end(), '\n');
   auto extra = std::count(text.begin(), text.end(), '\n') - had;
   if (extra <= 0)
   {
      const std::string line_end(replaced.find("\r\n") != std::string::npos ? "\r\n" : "\n");
      std::string kept(text);
      for (; extra < 0; ++extra)
         kept += line_end;
      return kept;
   }
   std::string joined;
   joined.reserve(text.size());
   for (std::size_t at = 0; at < text.size(); ++at)
   {
      const bool line_end =
         extra > 0 && (text[at] == '\n' || (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n'));
      if (!line_end)
      {
         joined += text[at];
         continue;
      }
      if (text[at] == '\r')
         ++at;
      while (!joined.empty() && (joined.back() == ' ' || joined.back() == '\t'))
         joined.pop_back();
      while (at + 1 < text.size() && (text[at + 1] == ' ' || text[at + 1] == '\t'))
         ++at;
      joined += ' ';
      --extra;
   }
   return joined;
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
      out += keeping_lines(text.substr(edit.begin, edit.end - edit.begin), edit.text);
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
