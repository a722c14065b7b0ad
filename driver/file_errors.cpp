/*
 * Builds each error line on std::cerr, leaving the reason's wording to errno_text; neither
 * function counts the error, since no Diagnostics reaches them.
 */
#include "driver/file_errors.hpp"

#include <iostream>

#include "common/diagnostics.hpp"

namespace ZELK {

bool report_file_error(const char *doing, const std::string &shown, int error)
{
   std::cerr << "Error " << doing << " file '" << shown << "'" << errno_text(error) << '\n';
   return false;
}

bool report_rename_error(const std::string &from, const std::string &to, int error)
{
   std::cerr << "Error renaming files '" << from << "' to '" << to << "'" << errno_text(error) << '\n';
   return false;
}

} // namespace ZELK
