/*
 * Turns SOURCE_DATE_EPOCH into the run's creation time: a strict digit reader gives a number or
 * none, and a variable that is set but gives none, an empty one included, is warned about.
 */
#include "driver/creation_time.hpp"

#include <cstdlib>
#include <string>

namespace ZELK {

std::optional<std::int64_t> read_source_date_epoch(const char *text)
{
   if (!text || !*text)
      return std::nullopt;
   std::int64_t seconds(0);
   for (const char *c = text; *c; ++c)
   {
      if (*c < '0' || *c > '9')
         return std::nullopt;
      seconds = seconds * 10 + (*c - '0');
      // Tested after each digit, so seconds is at most 253402300799 before the next multiplication
      // by ten and cannot overflow, however long the text.
      if (seconds > latest_source_date_epoch)
         return std::nullopt;
   }
   if (seconds < earliest_source_date_epoch)
      return std::nullopt;
   return seconds;
}

void take_creation_time(Run &run)
{
   const char *text(std::getenv("SOURCE_DATE_EPOCH"));
   if (!text)
      return;
   run.settings.creation_time = read_source_date_epoch(text);
   if (!run.settings.creation_time)
      warning_line(run.diagnostics, "warning: SOURCE_DATE_EPOCH '" + std::string(text) +
                                       "' is not a number of seconds from " +
                                       std::to_string(earliest_source_date_epoch) + " to " +
                                       std::to_string(latest_source_date_epoch) + ", ignored");
}

} // namespace ZELK
