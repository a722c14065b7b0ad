#pragma once
// A dictionary file in zkc's own format, changed only where zkc would refuse
// what it says and there is one reading of it, and where --messages drops
// application messages.

#include <string>
#include <vector>

#include "import/dictionary/text_edits.hpp"

namespace ZELK {

struct ListedMessage;
struct Report;
struct SourceDocument;

/// The edits that make the dictionary (read from path) one that zkc reads, with only the
/// listed application messages when the list is not empty, and the root's source record;
/// what has no safe reading is reported as an error.
std::vector<TextEdit> normalise_dictionary(const SourceDocument &doc, const std::string &path,
                                           const std::vector<ListedMessage> &messages, Report &report);

} // namespace ZELK
