#!/usr/bin/env bash
# The tracked C++ files as .clang-format formats them: clang-format --dry-run
# -Werror on each, so that a file someone forgot to format fails and shows the
# lines. .clang-format is written for clang-format 14; another version may lay
# the same code out otherwise, so without 14 the test is skipped.
#
#   check_format.sh <source dir>
set -euo pipefail

src=$1
format=
for candidate in clang-format-14 clang-format; do
   if command -v "$candidate" >/dev/null 2>&1 && "$candidate" --version | grep -q 'version 14\.'; then
      format=$candidate
      break
   fi
done
[ -n "$format" ] || { echo "skipped: no clang-format 14 (tools/deps.sh installs it)"; exit 77; }

cd "$src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
   mapfile -t files < <(git ls-files -- '*.cpp' '*.hpp' '*.h' '*.cc')
else
   # a copy of the tree without its history: every C++ file outside the build folders
   mapfile -t files < <(find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.cc' \) -print | sort)
fi
[ ${#files[@]} -gt 0 ] || { echo "check_format: no C++ files in $src" >&2; exit 1; }
if ! "$format" --dry-run -Werror "${files[@]}"; then
   echo "check_format: run '$format -i' on the files above" >&2
   exit 1
fi
echo "check_format: ${#files[@]} files formatted as .clang-format says ($("$format" --version))"
