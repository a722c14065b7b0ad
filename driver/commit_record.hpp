#pragma once
// The commit of a run's outputs as one step, even across a kill -9: a record of what
// the commit moves is written into the output directory before its first rename and
// removed after its last, so that the next run into that directory completes a commit
// that was cut short (or undoes it where completing fails). Every output then holds the
// new text and every ".old" the previous output, or all of them are as they were.
//
// For each output X (its temporary X.p2 complete) the commit
//   1. moves the previous backup X.old aside to X.older,
//   2. renames X to X.old,
//   3. renames X.p2 to X,
// and once every output is in place removes the X.older files and the files that the
// run removes (the session header without a role). The record says which of X and
// X.old existed when the commit began, so what remains on disk tells how far it went.
//
// An output that the run leaves as it is (with -z, one whose text changed in nothing but
// its creation time) is no part of the plan: it is neither renamed nor backed up, and it
// holds the run's text already. The whole set is then the moved outputs and the kept ones;
// the set before the commit, the moved outputs' ".old" files and the kept outputs.

#include <string>
#include <vector>

#include "driver/directory_files.hpp"

namespace ZELK {

/// The record's name in the output directory.
extern const char *const commit_record_name;

/// The endings of an output X's names in a commit: its temporary X.p2, its backup X.old,
/// and the previous backup set aside, X.older.
extern const char *const temp_suffix;
extern const char *const backup_suffix;
extern const char *const aside_suffix;

struct CommitEntry
{
   std::string name; // final name in the output directory
   bool existed = false;
   bool backup_existed = false;
};

struct CommitPlan
{
   std::vector<CommitEntry> outputs; // moved into place, in this order
   std::vector<std::string> removed; // removed once all are in place
};

/// The plan for moving each named output's temporary into place, and then removing the
/// files named in removed, as the directory holds them now.
CommitPlan plan_commit(DirectoryFiles &files, const std::vector<std::string> &outputs,
                       const std::vector<std::string> &removed);

/// Commits the plan in the directory named directory_name (for the error lines). A
/// failed step is reported ("Error renaming files 'a' to 'b' (reason)") and the steps
/// done are undone, the temporaries then removed unless keep_temporaries; false then.
bool commit_plan(DirectoryFiles &files, const std::string &directory_name, const CommitPlan &plan,
                 bool keep_temporaries);

/// Settles a commit that a run killed in its course left in the directory: completes
/// it, or undoes it when completing fails. True when there was none or it is settled;
/// otherwise the reason has been reported.
bool recover_commit(DirectoryFiles &files, const std::string &directory_name);

} // namespace ZELK
