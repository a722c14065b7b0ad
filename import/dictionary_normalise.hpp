#pragma once
// A dictionary file in zkc's own format, changed only where zkc would refuse
// what it says and there is one reading of it.

#include <vector>

#include "import/dictionary_text_edits.hpp"

namespace ZELK {

struct Report;
struct SourceDocument;

/// The edits that make the dictionary one that zkc reads; what has no safe
/// reading is reported as an error.
std::vector<TextEdit> normalise_dictionary(const SourceDocument &doc, Report &report);

} // namespace ZELK
