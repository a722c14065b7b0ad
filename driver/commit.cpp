#include "driver/commit.hpp"

#include <iostream>

#include "driver/file_errors.hpp"
#include "driver/output_name.hpp"

namespace ZELK {

namespace {

/// The renames and removals of a commit, each failure reported.
struct Steps
{
   DirectoryFiles &files;

   bool rename(const std::string &from, const std::string &to) const
   {
      const int failure = files.rename(from, to);
      return failure == 0 || report_rename_error(from, to, failure);
   }

   bool remove(const std::string &name) const
   {
      const int failure = files.remove(name);
      return failure == 0 || report_file_error("removing", name, failure);
   }
};

/// The names of one output X in a commit.
struct Names
{
   explicit Names(const std::string &x)
      : x(x), temp(x + temp_suffix), backup(x + backup_suffix), aside(x + aside_suffix)
   {
   }
   std::string x, temp, backup, aside;
};

/// Which of one output's names stand on disk.
struct OnDisk
{
   OnDisk(DirectoryFiles &files, const Names &n)
      : temp(files.exists(n.temp)), x(files.exists(n.x)), backup(files.exists(n.backup)), aside(files.exists(n.aside))
   {
   }
   bool temp, x, backup, aside;
};

/// Step 3 done and the clearing up not begun: X.p2 gone, X there, X.old when X existed and
/// X.older when X.old did. No other moment of the commit, nor any of them with X.p2 removed
/// by hand, leaves that.
bool in_place(const OnDisk &d, const CommitEntry &output)
{
   return !d.temp && d.x && d.backup == output.existed && d.aside == output.backup_existed;
}

/// In place, and its backup set aside removed already by the clearing up.
bool cleared_up(const OnDisk &d, const CommitEntry &output)
{
   return !d.temp && d.x && d.backup == output.existed && output.backup_existed && !d.aside;
}

/// Steps 1 to 3 for an output that no step has touched yet.
bool move_into_place(const Steps &steps, const CommitEntry &output)
{
   const Names n(output.name);
   return (!output.backup_existed || steps.rename(n.backup, n.aside)) &&
          (!output.existed || steps.rename(n.x, n.backup)) && steps.rename(n.temp, n.x);
}

/// The steps done for one output undone, from wherever they stopped, the last first: the new
/// file back to its temporary name, the previous one from X.old back to X, the previous
/// backup from X.older back to X.old. Each is made only where its file stands and its place
/// is free, so that nothing is lost even where a file was removed by hand.
bool move_back(const Steps &steps, const CommitEntry &output)
{
   const Names n(output.name);
   OnDisk d(steps.files, n);
   if (in_place(d, output))
   {
      if (!steps.rename(n.x, n.temp))
         return false;
      d.x = false;
   }
   if (output.existed && !d.x && d.backup)
   {
      if (!steps.rename(n.backup, n.x))
         return false;
      d.backup = false;
   }
   return !(output.backup_existed && d.aside && !d.backup) || steps.rename(n.aside, n.backup);
}

/// Every output in place: the commit went through its last rename. The clearing up removes
/// the backups set aside in the plan's order, so once one is gone all before it are.
bool all_in_place(DirectoryFiles &files, const CommitPlan &plan)
{
   bool clearing = true; // every backup set aside so far removed
   for (const CommitEntry &output : plan.outputs)
   {
      const OnDisk d(files, Names(output.name));
      if (in_place(d, output))
         clearing = clearing && !output.backup_existed;
      else if (!cleared_up(d, output) || !clearing)
         return false;
   }
   return true;
}

/// Once every output is in place: the backups set aside, in the plan's order, the files the
/// run removes, and then the record go. The first failure stops it, the record staying, so
/// that the next run clears up from there.
Committed clear_up(const Steps &steps, const std::string &directory_name, const CommitPlan &plan)
{
   for (const CommitEntry &output : plan.outputs)
      if (output.backup_existed && !steps.remove(output.name + aside_suffix))
         return Committed::unfinished;
   for (const std::string &name : plan.removed)
      if (!steps.remove(name))
         return Committed::unfinished;
   return remove_record(steps.files, directory_name) ? Committed::done : Committed::unfinished;
}

/// Every output back as it was, the last first, and then the record removed; false, after
/// saying so, when a step failed: the record then stays for the next run to undo the rest.
bool undo(const Steps &steps, const std::string &directory_name, const CommitPlan &plan, std::size_t outputs)
{
   bool undone = true;
   for (std::size_t i = outputs; i-- > 0;)
      undone = move_back(steps, plan.outputs[i]) && undone;
   if (undone && remove_record(steps.files, directory_name))
      return true;
   std::cerr << "Error: the commit could not be completed nor undone; the next run into '" << directory_name
             << "' tries again\n";
   return false;
}

/// An X.older that a commit's clearing up left would pass for the backup set aside.
bool remove_stale_asides(const Steps &steps, const CommitPlan &plan)
{
   bool removed = true;
   for (const CommitEntry &output : plan.outputs)
      removed = steps.remove(output.name + aside_suffix) && removed;
   return removed;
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

Committed commit_plan(DirectoryFiles &files, const std::string &directory_name, const CommitPlan &plan)
{
   const Steps steps{files};
   if (!remove_stale_asides(steps, plan) || !write_record(files, directory_name, plan))
      return Committed::undone;
   for (std::size_t i = 0; i < plan.outputs.size(); ++i)
      if (!move_into_place(steps, plan.outputs[i]))
         return undo(steps, directory_name, plan, i + 1) ? Committed::undone : Committed::left;
   return clear_up(steps, directory_name, plan);
}

bool recover_commit(DirectoryFiles &files, const std::string &directory_name)
{
   CommitPlan plan;
   const RecordRead found = read_record(files, directory_name, plan);
   if (found != RecordRead::read)
      return found == RecordRead::absent;
   const Steps steps{files};
   if (all_in_place(files, plan))
      return clear_up(steps, directory_name, plan) == Committed::done;
   if (!undo(steps, directory_name, plan, plan.outputs.size()))
      return false;
   // the temporaries of the run that was cut short, once the record is gone: an undone
   // output without its temporary could pass for one cleared up
   bool removed = true;
   for (const CommitEntry &output : plan.outputs)
      removed = steps.remove(output.name + temp_suffix) && removed;
   for (const std::string &name : plan.removed)
      if (const auto parsed = parse_output_name(name); parsed && parsed->ending == temp_suffix)
         removed = steps.remove(name) && removed;
   return removed;
}

} // namespace ZELK
