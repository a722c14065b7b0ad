// The text of a field and the value it holds, for each C++ type of the value
// classes (zktypes.hpp): what typed access reads and writes. Reading is strict:
// a text that is not a value of the type gives false and leaves the value alone.
#ifndef ZKC_RUNTIME_VALUES_HPP_
#define ZKC_RUNTIME_VALUES_HPP_

#include <string>
#include <string_view>

namespace ZELK {
namespace codec {

/// An optional '-' and digits, within int.
bool read_value(std::string_view text, int &to);
/// Digits, within unsigned.
bool read_value(std::string_view text, unsigned &to);
/// Exactly one character.
bool read_value(std::string_view text, char &to);
/// An optional '-', digits and an optional decimal point (FIX's float, no exponent).
bool read_value(std::string_view text, double &to);
/// Any text.
bool read_value(std::string_view text, std::string &to);

/// The text of a value, appended: numbers in decimal (a double in the fewest
/// digits that read back to it, never with an exponent), a character and a text
/// as they are.
void print_value(std::string &out, int value);
void print_value(std::string &out, unsigned value);
void print_value(std::string &out, char value);
void print_value(std::string &out, double value);
void print_value(std::string &out, const std::string &value);

} // namespace codec
} // namespace ZELK

#endif
