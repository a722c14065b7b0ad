#pragma once
// The error lines of the file operations in the output directory, each built here alone:
// "Error removing file 'out/x.p2' (Is a directory)". Each returns false, so that a caller
// says `return done || report_file_error(...)`.

#include <string>

namespace ZELK {

/// "Error " + doing + " file '" + shown + "'" and, when error (a system error number) is not
/// 0, the system's reason, on the error stream. doing: "opening", "reading", "writing" or
/// "removing".
bool report_file_error(const char *doing, const std::string &shown, int error);

/// "Error renaming files '" + from + "' to '" + to + "'" and the reason.
bool report_rename_error(const std::string &from, const std::string &to, int error);

} // namespace ZELK
