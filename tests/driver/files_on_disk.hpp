#pragma once
// What the tests that run zkc read and write on disk.

#include <string>

#include "scratch.hpp"

namespace zkctest {

// without a session role every output but the session header is committed
inline const char *const committed_names[] = {"Dorir_types.cpp",   "Dorir_types.hpp",   "Dorir_traits.cpp",
                                              "Dorir_classes.cpp", "Dorir_classes.hpp", "Dorir_router.hpp"};

// how the creation-time line of a generated file begins
inline const std::string creation_prefix = "// *** zkc generated file: DO NOT EDIT! Created: ";

inline std::string creation_line(const std::string &time) { return creation_prefix + time + " ***\n"; }

/// text with its creation-time line saying time; a text without one (the session header) as it is.
inline std::string with_creation_time(std::string text, const std::string &time)
{
   const auto at = text.find(creation_prefix);
   if (at != std::string::npos)
      text.replace(at, text.find('\n', at) + 1 - at, creation_line(time));
   return text;
}

} // namespace zkctest
