#pragma once
// The commit of a run's outputs as one step, even across a kill -9. For each output X (its
// temporary X.p2 complete) the commit
//   1. moves the previous backup X.old aside to X.older,
//   2. renames X to X.old,
//   3. renames X.p2 to X,
// and once every output is in place removes the X.older files and the files that the run
// removes (the session header without a role). A record of the plan (driver/commit_record)
// is written before the first rename and removed after the last step, and says which of X
// and X.old existed when the commit began, so that what stands on disk tells how far each
// output went.
//
// A commit that fails undoes the steps done; a commit cut short (the run killed) is undone
// by the next run into the directory, before anything else, unless every output was in
// place already, when that run only clears up. So after any failure or kill the outputs are
// either all new or all previous, and the backups all the outputs before them; and a run
// that fails leaves nothing that a later run would make the current set.
//
// An output that the run leaves as it is (with -z, one whose text changed in nothing but
// its creation time) is no part of the plan: it is neither renamed nor backed up, and it
// holds the run's text already. The whole set is then the moved outputs and the kept ones;
// the set before the commit, the moved outputs' ".old" files and the kept outputs.

#include <string>
#include <vector>

#include "driver/commit_record.hpp"
#include "driver/directory_files.hpp"

namespace ZELK {

/// The plan for moving each named output's temporary into place, and then removing the
/// files named in removed, as the directory holds them now.
CommitPlan plan_commit(DirectoryFiles &files, const std::vector<std::string> &outputs,
                       const std::vector<std::string> &removed);

enum class Committed
{
   done,       // every output in place, all cleared up
   unfinished, // every output in place, but clearing up failed (reported): the next run clears up
   undone,     // failed (reported) and undone: outputs and backups as before, the temporaries left
               // to the caller
   left,       // failed and not wholly undone (reported): the record and the temporaries stay for
               // the next run into the directory, which undoes the rest
};

/// Commits the plan in the directory named directory_name (for the error lines). A failed
/// step is reported ("Error renaming files 'a' to 'b' (reason)") and the steps done are undone.
Committed commit_plan(DirectoryFiles &files, const std::string &directory_name, const CommitPlan &plan);

/// Settles a commit that a run killed in its course left in the directory: undoes it and
/// removes its temporaries, or, when every output is in place already, clears up. True when
/// there was none or it is settled; otherwise the reason has been reported.
[[nodiscard]] bool recover_commit(DirectoryFiles &files, const std::string &directory_name);

} // namespace ZELK
