#include "driver/commit_record.hpp"

#include <cerrno>
#include <iostream>
#include <sstream>

#include "common/diagnostics.hpp"

namespace ZELK {

const char *const commit_record_name = ".zkc-commit";
const char *const temp_suffix = ".p2";
const char *const backup_suffix = ".old";
const char *const aside_suffix = ".older";

namespace {

const char *const record_heading = "zkc commit record 1";

/// The renames and removals of a commit, each failure reported.
struct Steps
{
   DirectoryFiles &files;

   bool exists(const std::string &name) const { return files.exists(name); }

   bool rename(const std::string &from, const std::string &to) const
   {
      const int failure = files.rename(from, to);
      if (failure == 0)
         return true;
      std::cerr << "Error renaming files '" << from << "' to '" << to << "'" << errno_text(failure) << '\n';
      return false;
   }

   bool remove(const std::string &name) const
   {
      const int failure = files.remove(name);
      if (failure == 0)
         return true;
      std::cerr << "Error removing file '" << name << "'" << errno_text(failure) << '\n';
      return false;
   }
};

/// Steps 1 to 3 for one output, from wherever a commit cut short left them. The
/// temporary is there until step 3; the previous backup has gone aside once X.older is
/// there; X is missing between steps 2 and 3.
bool move_into_place(const Steps &steps, const CommitEntry &output)
{
   const std::string &x(output.name);
   const std::string temp(x + temp_suffix), backup(x + backup_suffix), aside(x + aside_suffix);
   if (!steps.exists(temp))
      return true;
   if (output.backup_existed && !steps.exists(aside) && !steps.rename(backup, aside))
      return false;
   if (output.existed && steps.exists(x) && !steps.rename(x, backup))
      return false;
   return steps.rename(temp, x);
}

/// The steps done for one output undone, in reverse: the new file back to its temporary
/// name, the previous one back to X, the previous backup back to X.old.
bool move_back(const Steps &steps, const CommitEntry &output)
{
   const std::string &x(output.name);
   const std::string temp(x + temp_suffix), backup(x + backup_suffix), aside(x + aside_suffix);
   bool undone = true;
   if (!steps.exists(temp) && steps.exists(x))
      undone = steps.rename(x, temp) && undone;
   if (output.existed && !steps.exists(x) && steps.exists(backup))
      undone = steps.rename(backup, x) && undone;
   if (output.backup_existed && steps.exists(aside) && !steps.exists(backup))
      undone = steps.rename(aside, backup) && undone;
   return undone;
}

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

bool read_record(const std::string &text, CommitPlan &plan)
{
   std::istringstream is(text);
   std::string line;
   if (!std::getline(is, line) || line != record_heading)
      return false;
   while (std::getline(is, line))
   {
      if (line.compare(0, 7, "output ") == 0 && line.size() > 10 && line[9] == ' ')
         plan.outputs.push_back(CommitEntry{line.substr(10), line[7] == 'Y', line[8] == 'Y'});
      else if (line.compare(0, 7, "remove ") == 0 && line.size() > 7)
         plan.removed.push_back(line.substr(7));
      else
         return false;
   }
   return true;
}

/// The record, written whole under a temporary name and then renamed into place.
bool write_record(DirectoryFiles &files, const std::string &directory_name, const CommitPlan &plan)
{
   const std::string temp(std::string(commit_record_name) + temp_suffix);
   int failure = files.write_new(temp, record_text(plan));
   if (failure == 0 && (failure = files.rename(temp, commit_record_name)) == 0)
      return true;
   std::cerr << "Error writing file '" << directory_name << temp << "'" << errno_text(failure) << '\n';
   files.remove(temp);
   return false;
}

bool remove_record(DirectoryFiles &files, const std::string &directory_name)
{
   const int failure = files.remove(commit_record_name);
   if (failure == 0)
      return true;
   std::cerr << "Error removing file '" << directory_name << commit_record_name << "'" << errno_text(failure) << '\n';
   return false;
}

enum class Settled
{
   done,   // every output in place
   undone, // a step failed and all are as they were
   mixed,  // a step failed and undoing failed too: the record must stay
};

/// Every output into place, then the removals; on a failed step everything undone.
Settled settle(const Steps &steps, const CommitPlan &plan, bool keep_temporaries)
{
   std::size_t placed = 0;
   while (placed < plan.outputs.size() && move_into_place(steps, plan.outputs[placed]))
      ++placed;
   if (placed == plan.outputs.size())
   {
      // the commit is done: what remains is clearing up, and a failure there loses nothing
      for (const CommitEntry &output : plan.outputs)
         if (output.backup_existed)
            steps.remove(output.name + aside_suffix);
      for (const std::string &name : plan.removed)
         steps.remove(name);
      return Settled::done;
   }
   const Steps &back(steps);
   bool undone = true;
   for (std::size_t i = placed + 1; i-- > 0;)
      undone = move_back(back, plan.outputs[i]) && undone;
   if (!undone)
      return Settled::mixed;
   if (!keep_temporaries)
      for (const CommitEntry &output : plan.outputs)
         back.remove(output.name + temp_suffix);
   return Settled::undone;
}

/// An X.older left by a commit whose clearing up failed would pass for the backup set aside.
bool remove_stale_asides(const Steps &steps, const CommitPlan &plan)
{
   bool removed = true;
   for (const CommitEntry &output : plan.outputs)
      removed = steps.remove(output.name + aside_suffix) && removed;
   return removed;
}

/// The record goes once the commit is done or undone; after a failure to undo it stays, so
/// that the next run tries again.
bool finish(DirectoryFiles &files, const std::string &directory_name, Settled settled)
{
   if (settled == Settled::mixed)
   {
      std::cerr << "Error: the commit could not be completed nor undone; the next run into '" << directory_name
                << "' tries again\n";
      return false;
   }
   return remove_record(files, directory_name);
}

} // namespace

CommitPlan plan_commit(DirectoryFiles &files, const std::vector<std::string> &outputs,
                       const std::vector<std::string> &removed)
{
   CommitPlan plan;
   for (const std::string &name : outputs)
      plan.outputs.push_back(CommitEntry{name, files.exists(name), files.exists(name + backup_suffix)});
   plan.removed = removed;
   return plan;
}

bool commit_plan(DirectoryFiles &files, const std::string &directory_name, const CommitPlan &plan,
                 bool keep_temporaries)
{
   const Steps steps{files};
   if (!remove_stale_asides(steps, plan) || !write_record(files, directory_name, plan))
      return false;
   const Settled settled = settle(steps, plan, keep_temporaries);
   return finish(files, directory_name, settled) && settled == Settled::done;
}

bool recover_commit(DirectoryFiles &files, const std::string &directory_name)
{
   std::string text;
   mode_t type = 0;
   const int failure = files.read(commit_record_name, 65536, text, type);
   if (failure != 0)
      return failure == ENOENT;
   CommitPlan plan;
   if (!read_record(text, plan))
   {
      std::cerr << "Error: '" << directory_name << commit_record_name
                << "' is no record of an unfinished commit; remove it to go on\n";
      return false;
   }
   // undone is settled as well: the outputs and their backups are as before that run
   return finish(files, directory_name, settle(Steps{files}, plan, false));
}

} // namespace ZELK
