#pragma once
// Small string, path, time and file utilities of the engine.

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <map>
#include <string>

namespace ZELK {

/// ASCII letters upper-cased in place.
std::string &InPlaceStrToUpper(std::string &src);

/// Every character of src that is not in the alphabet is replaced by repl, in place.
std::string &InPlaceReplaceInSet(const std::string &alphabet, std::string &src, char repl);

/// The path after its last '/', or the whole path when it has none.
std::string base_name_of_path(const std::string &path);

/// Reads from fd until the buffer is full or the file ends: the count read, or -1
/// (errno kept) when a read fails. An interrupted read is resumed.
ssize_t read_full(int fd, char *buffer, std::size_t size);

/// Appends '/' when the text does not end in one (an empty text becomes "/").
std::string &CheckAddTrailingSlash(std::string &src);

/// Local time as "%Y-%m-%d %H:%M:%S"; with tv null the current time. The
/// decimal places and the date-only option are accepted for the engine's
/// calling convention: callers pass (result, nullptr, 0, false).
std::string &GetTimeAsStringMS(std::string &result, const std::time_t *tv = nullptr, unsigned dplaces = 0,
                               bool dateonly = false);

/// zkc's version, the one its build names (CMake's project()), such as "1.4.0".
const char *zkc_version();

/// Name, version, build type and compiler of this build, for -I.
std::map<std::string, std::string> package_info();

struct Session
{
   /// One line naming the product and its version, for -v.
   static std::string copyright_string();
};

} // namespace ZELK
