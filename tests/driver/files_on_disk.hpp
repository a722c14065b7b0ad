#pragma once
// What the tests that run zkc read and write on disk.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zkctest {

// without a session role every output but the session header is committed
inline const char *const committed_names[] = {"Dorir_types.cpp",   "Dorir_types.hpp",   "Dorir_traits.cpp",
                                              "Dorir_classes.cpp", "Dorir_classes.hpp", "Dorir_router.hpp"};

inline std::string read_file(const std::filesystem::path &path)
{
   std::ifstream is(path, std::ios::binary);
   std::ostringstream os;
   os << is.rdbuf();
   return os.str();
}

inline void write_file(const std::filesystem::path &path, const std::string &text)
{
   std::ofstream(path, std::ios::binary) << text;
}

} // namespace zkctest
