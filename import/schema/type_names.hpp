#pragma once
// The field type names zkc reads, and the names it does not read that have one
// reading among them.

#include <string>

namespace ZELK {

struct Report;

/// The type text as zkc looks it up: blanks and tabs trimmed, ASCII letters upper-cased.
std::string type_key(const std::string &type_text);

/// True when the key (a type_key) is one of the 40 type names of zkc's own table.
bool is_zkc_type(const std::string &key);

/// The name zkc reads in place of a key it does not know, or null when there is none:
/// TIME and DATE (FIX 4.0 and 4.1) become UTCTIMESTAMP and LOCALMKTDATE, as FIX 4.2
/// renamed them; XID, XIDREF and LOCALMKTTIME become STRING, the one type of the 40
/// that holds their text without loss.
const char *type_read_instead(const std::string &key);

/// The type zkc reads for a field's written type: the written one as zkc looks
/// it up, a name zkc reads in its place, a name of zkc's spelled with '-' or '_'
/// between its words (MONTH-YEAR: MONTHYEAR), and STRING for a CHAR MsgType (35),
/// whose values are whole words in the header, trailer and group classes. False
/// when there is none. A reading differs from type_key(written).
[[nodiscard]] bool read_field_type(const std::string &written, unsigned number, std::string &type);

/// read_field_type for the field `name`, defined at file:line, with its diagnostics
/// there: the note "type W of N read as T" when the type read differs from
/// type_key(written); false, with the error "unknown type W of N", when there is
/// none. Given `reading`, the note is left there (empty when there is none) for an
/// edit to carry, not reported.
[[nodiscard]] bool read_field_type_at(const std::string &file, int line, const std::string &name,
                                      const std::string &written, unsigned number, std::string &type, Report &report,
                                      std::string *reading = nullptr);

} // namespace ZELK
