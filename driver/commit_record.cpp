#include "driver/commit_record.hpp"

#include <cerrno>
#include <functional>
#include <iostream>

#include <sys/stat.h>

#include "common/file_kind.hpp"
#include "driver/file_errors.hpp"
#include "driver/output_name.hpp"

namespace ZELK {

const char *const commit_record_name = ".zkc-commit";

namespace {

const char *const record_heading = "zkc commit record 1";

bool begins_with(const std::string &text, const char *start) { return text.rfind(start, 0) == 0; }

bool is_flag(char c) { return c == 'Y' || c == 'N'; }

/// The fault of a line after the heading, or empty; the line's entry then added to plan.
std::string read_line(const std::string &line, CommitPlan &plan)
{
   std::string name;
   if (begins_with(line, "output ") && line.size() > 10 && is_flag(line[7]) && is_flag(line[8]) && line[9] == ' ')
   {
      name = line.substr(10);
      if (const auto parsed = parse_output_name(name); parsed && parsed->ending.empty())
      {
         plan.outputs.push_back(CommitEntry{name, line[7] == 'Y', line[8] == 'Y'});
         return std::string();
      }
   }
   else if (begins_with(line, "remove "))
   {
      name = line.substr(7);
      if (parse_output_name(name))
      {
         plan.removed.push_back(name);
         return std::string();
      }
   }
   else
      return "is neither an output nor a removal";
   return "names '" + name + "', which is no file of an output set";
}

} // namespace

std::string record_text(const CommitPlan &plan)
{
   std::string text(std::string(record_heading) + '\n');
   for (const CommitEntry &output : plan.outputs)
      text += std::string("output ") + (output.existed ? 'Y' : 'N') + (output.backup_existed ? 'Y' : 'N') + ' ' +
              output.name + '\n';
   for (const std::string &name : plan.removed)
      text += "remove " + name + '\n';
   return text;
}

bool parse_record_lines(const std::string &text, const char *heading,
                        const std::function<std::string(const std::string &)> &read_entry, std::string &fault)
{
   if (!text.empty() && text.back() != '\n')
   {
      // what a cut line would do is never known
      fault = "its last line is cut short";
      return false;
   }
   std::size_t number = 0;
   for (std::size_t at = 0; at < text.size(); ++number)
   {
      const std::size_t end = text.find('\n', at);
      const std::string line(text, at, end - at);
      at = end + 1;
      fault =
         number == 0 ? (line == heading ? std::string() : "is not '" + std::string(heading) + "'") : read_entry(line);
      if (!fault.empty())
      {
         fault = "line " + std::to_string(number + 1) + " " + fault;
         return false;
      }
   }
   if (number == 0)
      fault = "it is empty";
   return number > 0;
}

bool parse_record(const std::string &text, CommitPlan &plan, std::string &fault)
{
   plan = CommitPlan();
   return parse_record_lines(
      text, record_heading, [&plan](const std::string &line) { return read_line(line, plan); }, fault);
}

RecordRead read_record_file(DirectoryFiles &files, const std::string &directory_name, const std::string &name,
                            std::size_t bound, std::string &text, std::string &fault)
{
   mode_t type = 0;
   // one byte past the bound tells a record that is larger
   const int failure = files.read(name, bound + 1, text, type);
   if (failure == ENOENT)
      return RecordRead::absent;
   if (failure == ELOOP)
      fault = "a symbolic link";
   else if (failure != 0)
   {
      report_file_error("reading", directory_name + name, failure);
      return RecordRead::refused;
   }
   else if (!S_ISREG(type))
      fault = file_kind(type);
   else if (text.size() > bound)
      fault = "larger than " + std::to_string(bound >> 20) + " MiB";
   return RecordRead::read;
}

RecordRead read_record(DirectoryFiles &files, const std::string &directory_name, CommitPlan &plan)
{
   std::string text, fault;
   const RecordRead found =
      read_record_file(files, directory_name, commit_record_name, commit_record_bound, text, fault);
   if (found != RecordRead::read)
      return found;
   if (fault.empty() && parse_record(text, plan, fault))
      return RecordRead::read;
   std::cerr << "Error: '" << directory_name << commit_record_name << "' is no record of an unfinished commit ("
             << fault << "); remove it to go on\n";
   return RecordRead::refused;
}

bool write_record(DirectoryFiles &files, const std::string &directory_name, const CommitPlan &plan)
{
   const std::string temp(std::string(commit_record_name) + temp_suffix);
   int failure = files.write_new(temp, record_text(plan));
   if (failure == 0 && (failure = files.rename(temp, commit_record_name)) == 0)
      return true;
   files.remove(temp);
   return report_file_error("writing", directory_name + temp, failure);
}

bool remove_record(DirectoryFiles &files, const std::string &directory_name)
{
   const int failure = files.remove(commit_record_name);
   return failure == 0 || report_file_error("removing", directory_name + commit_record_name, failure);
}

} // namespace ZELK
