#!/usr/bin/env bash
# Every script README.md names (a path ending in .sh or .py, or a run script such
# as bench/run) can be run as README.md shows it: it is in the tree and executable.
#
#   check_scripts.sh <source dir>
set -euo pipefail
cd "$1"
named=$(grep -oP '[A-Za-z0-9_.-]*(/[A-Za-z0-9_.-]+)*(\.sh|\.py|/run)(?![A-Za-z0-9_./-])' README.md | sort -u)
[ -n "$named" ] || { echo "check_scripts: README.md names no script" >&2; exit 1; }
status=0 checked=0
for script in $named; do
   if [[ $script != */* ]]; then
      # a name alone stands for a script README.md also names with its folder
      grep -qE "[A-Za-z0-9_.-]+/$script\b" README.md ||
         { echo "check_scripts: $script: named without its folder only" >&2; status=1; }
      continue
   fi
   checked=$((checked + 1))
   if [ ! -f "$script" ]; then
      echo "check_scripts: $script: named in README.md, not in the tree" >&2
      status=1
   elif [ ! -x "$script" ]; then
      echo "check_scripts: $script: not executable" >&2
      status=1
   fi
done
[ $status -ne 0 ] || echo "check_scripts: the $checked scripts README.md names are executable"
exit $status
