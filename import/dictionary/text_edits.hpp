#pragma once
// Changes to an input text: a replaced attribute value, inserted or removed
// bytes. A change of several edits carries its note on one of them.

#include <cstddef>
#include <string>
#include <vector>

namespace ZELK {

struct Report;

struct TextEdit
{
   std::size_t begin = 0, end = 0; // the bytes replaced
   std::string text;               // what takes their place
   int line = 0;                   // where the note points
   std::string note;               // empty: the note of its change is on another edit
};

/// The text with every edit made; the bytes outside the edits stay as they are, and so do
/// the lines: every element keeps its line number (zkc reports the imported schema at the
/// lines of the input): an edit that takes lines away leaves as many empty lines, and the
/// lines one adds are joined at blanks. Edits must not overlap.
std::string apply_edits(const std::string &text, std::vector<TextEdit> edits);

/// One note per edit that has one, in document order.
void note_edits(Report &report, const std::string &file, std::vector<TextEdit> edits);

} // namespace ZELK
