#!/usr/bin/env bash
# clang-tidy with the project's .clang-tidy on the sources of zkc and zkc-import (the
# compile commands of a build without the tests, so neither the tests nor the fuzz
# targets); any finding in them fails. ZKC_JOBS sets how many run at once (default: all
# cores).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
zkc_need_deps tidy

dir=build/tidy
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DZKC_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
log=$dir/tidy.log
status=0
run-clang-tidy -quiet -j "${ZKC_JOBS:-$(zkc_jobs)}" -p "$dir" "^$PWD/" >"$log" 2>&1 || status=$?
# the findings, by clang-tidy's own form "file:line:column: warning: text [check]" (in
# colour, which the runner always asks for)
sed -i 's/\x1b\[[0-9;]*m//g' "$log"
if grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' "$log"; then
   echo "tidy: findings above (the whole output in $log)" >&2
   exit 1
fi
if [ $status -ne 0 ]; then
   cat "$log" >&2
   echo "tidy: clang-tidy failed (status $status)" >&2
   exit 1
fi
echo "tidy: $(grep -c '^clang-tidy' "$log" || true) files, no findings"
