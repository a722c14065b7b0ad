/*
 * Implements the engine's helpers for descriptors, strings, paths, local time and build
 * information. The string helpers that work in place return their argument, so calls can be
 * chained. The version and build texts are macros fixed at compile time, with "unknown" standing
 * in for one the build does not define.
 */
#include "engine/utilities.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>

namespace ZELK {

#ifndef ZKC_VERSION_TEXT
#define ZKC_VERSION_TEXT "unknown"
#endif
#ifndef ZKC_BUILD_TYPE
#define ZKC_BUILD_TYPE "unknown"
#endif
#ifndef ZKC_COMPILER_TEXT
#define ZKC_COMPILER_TEXT "unknown"
#endif

ssize_t read_full(int fd, char *buffer, std::size_t size)
{
   std::size_t used = 0;
   while (used < size)
   {
      // A read may deliver less than asked, from a pipe for instance, so the loop goes on behind
      // the bytes already held until the buffer is full or a read returns 0.
      const ssize_t got = ::read(fd, buffer + used, size - used);
      if (got < 0 && errno == EINTR)
         continue;
      if (got < 0)
         return -1;
      if (got == 0)
         break;
      used += static_cast<std::size_t>(got);
   }
   return static_cast<ssize_t>(used);
}

std::string &InPlaceStrToUpper(std::string &src)
{
   for (char &c : src)
      if (c >= 'a' && c <= 'z')
         c = static_cast<char>(c - 'a' + 'A');
   return src;
}

std::string &InPlaceReplaceInSet(const std::string &alphabet, std::string &src, char repl)
{
   // One table entry for each byte value. The casts to unsigned char matter where char is signed:
   // a byte above 0x7F would otherwise be a negative index.
   std::array<bool, 256> allowed{};
   for (const char c : alphabet)
      allowed[static_cast<unsigned char>(c)] = true;
   for (char &c : src)
      if (!allowed[static_cast<unsigned char>(c)])
         c = repl;
   return src;
}

std::string base_name_of_path(const std::string &path)
{
   // A path ending in '/' gives an empty name.
   const auto slash = path.rfind('/');
   return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string &CheckAddTrailingSlash(std::string &src)
{
   if (src.empty() || src.back() != '/')
      src += '/';
   return src;
}

std::string &GetTimeAsStringMS(std::string &result, const std::time_t *tv, unsigned, bool dateonly)
{
   const std::time_t when = tv ? *tv : std::time(nullptr);
   std::tm local{};
   char text[64];
   // strftime returns 0 when the text does not fit and leaves the buffer unspecified, so either
   // failure is turned into an empty text.
   if (!localtime_r(&when, &local) ||
       !std::strftime(text, sizeof text, dateonly ? "%Y-%m-%d" : "%Y-%m-%d %H:%M:%S", &local))
      text[0] = '\0';
   result = text;
   return result;
}

const char *zkc_version() { return ZKC_VERSION_TEXT; }

std::map<std::string, std::string> package_info()
{
   return {
      {"name", "zkc"},
      {"version", ZKC_VERSION_TEXT},
      {"build type", ZKC_BUILD_TYPE},
      {"compiler", ZKC_COMPILER_TEXT},
   };
}

std::string Session::copyright_string()
{
   return std::string("zkc ") + ZKC_VERSION_TEXT + " (" + ZKC_BUILD_TYPE + ", " + ZKC_COMPILER_TEXT + ")";
}

} // namespace ZELK
