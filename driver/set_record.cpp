/*
 * Writes the names of an output set as sorted lines under a fixed heading and reads them back.
 * Reading fetches the text within the size bound, then checks it line by line; a text that was
 * read but has a fault is reported and refused.
 */
#include "driver/set_record.hpp"

#include <algorithm>
#include <iostream>

#include "driver/output_name.hpp"

namespace ZELK {

namespace {

const char *const set_record_heading = "zkc output set 1";

} // namespace

std::string set_record_text(std::vector<std::string> names)
{
   // Sorting makes the text depend on the names alone, not on the order they came in.
   std::sort(names.begin(), names.end());
   std::string text(std::string(set_record_heading) + '\n');
   for (const std::string &name : names)
      text += name + '\n';
   return text;
}

bool parse_set_record(const std::string &text, const std::string &prefix, std::vector<std::string> &names,
                      std::string &fault)
{
   // After a false return names may still hold the lines accepted before the bad one.
   names.clear();
   return parse_record_lines(
      text, set_record_heading,
      [&](const std::string &line) {
         if (!names_output_of(line, prefix))
            return "names '" + line + "', which is no file of the set";
         names.push_back(line);
         return std::string();
      },
      fault);
}

RecordRead read_set_record(DirectoryFiles &files, const std::string &directory_name, const std::string &record_name,
                           const std::string &prefix, std::vector<std::string> &names)
{
   std::string text, fault;
   const RecordRead found = read_record_file(files, directory_name, record_name, set_record_bound, text, fault);
   // No message is printed here, and names stays as the caller passed it.
   if (found != RecordRead::read)
      return found;
   if (fault.empty() && parse_set_record(text, prefix, names, fault))
      return RecordRead::read;
   std::cerr << "Error: '" << directory_name << record_name << "' is no record of an output set (" << fault
             << "); remove it to go on\n";
   return RecordRead::refused;
}

} // namespace ZELK
