// UTC timestamps as FIX writes them.

#include <zelk/tickval.hpp>

#include <cstdio>
#include <ctime>

namespace ZELK {
namespace codec {

std::string utc_timestamp(std::chrono::system_clock::time_point when, int fraction_digits)
{
   using namespace std::chrono;
   const auto since = when.time_since_epoch();
   auto seconds = duration_cast<std::chrono::seconds>(since);
   auto nanos = duration_cast<nanoseconds>(since - seconds).count();
   // The cast truncates toward zero, so one millisecond before 1970 gives 0 seconds and -1000000
   // ns, which become -1 second and 999000000 ns: 23:59:59.999.
   if (nanos < 0) // before 1970: the second before, and what is past it
      nanos += 1000000000, seconds -= std::chrono::seconds(1);
   const std::time_t time = static_cast<std::time_t>(seconds.count());
   std::tm utc{};
   gmtime_r(&time, &utc);
   char text[48];
   int size = std::snprintf(text, sizeof text, "%04d%02d%02d-%02d:%02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                            utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
   if (fraction_digits > 0)
   {
      const int digits = fraction_digits > 9 ? 9 : fraction_digits;
      long long fraction = nanos;
      // Cuts digits off without rounding, so no carry can reach the seconds: with 3 digits,
      // 999999999 becomes 999.
      for (int i = digits; i < 9; ++i)
         fraction /= 10;
      // The width keeps leading zeros: 5 ms with 3 digits is written ".005".
      size += std::snprintf(text + size, sizeof text - size, ".%0*lld", digits, fraction);
   }
   return std::string(text, size);
}

} // namespace codec
} // namespace ZELK
