#pragma once
// Schema text as it may appear in generated C++: literals that denote exactly
// the schema's bytes, and comment text that cannot continue onto another line.

#include <string>

namespace ZELK {

/// The text between double quotes, escaped: \ " newline CR tab, other control
/// bytes and DEL as three-digit octal, and every '?' after a '?' as \? (no trigraphs).
std::string cpp_string_literal(const std::string &text);

/// The character between single quotes, escaped like a string literal's bytes
/// with ' in place of ".
std::string cpp_char_literal(char c);

/// Text for a // or /// comment line: CR and LF become blanks, backslashes '/',
/// and a blank separates "??" from a following '/' (no trigraph backslash).
std::string comment_text(const std::string &text);

/// True when comment_text returns the text as it is: no line end, no backslash, no "??/".
bool is_plain_comment(const std::string &text);

} // namespace ZELK
