#!/usr/bin/env bash
# zkc-import's outputs kept as text, so that a change to them shows as a diff. Each
# folder of tests/import/golden is a case: zkc-import runs in it with the arguments
# of its file `args` (one a line, the input last; paths are the case folder's) and
# -o, and must write the schema `schema.xml` and print `notes.txt` on the standard
# error (the count line included), with status 0; a case without `schema.xml` must
# end with status 1, print `notes.txt` (its errors) and write nothing.
#
#   golden.sh check  <zkc-import> <work dir> [case...]
#   golden.sh update <zkc-import> <work dir> [case...]
#
# check runs every case (or those named) into <work dir>/<case> and shows a diff of
# each text that differs; update rewrites the expected texts from the runs, for a
# change of output that is meant (review the diff before committing it).
set -euo pipefail

mode=${1:-} import=${2:-} work=${3:-}
shift 3 || { echo "usage: golden.sh check|update <zkc-import> <work dir> [case...]" >&2; exit 2; }
[ "$mode" = check ] || [ "$mode" = update ] || { echo "golden: mode is check or update, not '$mode'" >&2; exit 2; }
golden=$(cd "$(dirname "$0")/golden" && pwd)
import=$(cd "$(dirname "$import")" && pwd)/$(basename "$import")
mkdir -p "$work"
work=$(cd "$work" && pwd)

cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
   for dir in "$golden"/*/; do
      cases+=("$(basename "$dir")")
   done
fi

failed=0
for name in "${cases[@]}"; do
   case_dir=$golden/$name
   [ -f "$case_dir/args" ] || { echo "golden: no case $name (no $case_dir/args)" >&2; exit 2; }
   out=$work/$name
   rm -rf "$out"
   mkdir -p "$out"
   mapfile -t args <"$case_dir/args"
   status=0
   (cd "$case_dir" && "$import" -o "$out/schema.xml" "${args[@]}") 2>"$out/notes.txt" || status=$?
   if [ "$mode" = update ]; then
      cp "$out/notes.txt" "$case_dir/notes.txt"
      rm -f "$case_dir/schema.xml"
      [ $status -ne 0 ] || cp "$out/schema.xml" "$case_dir/schema.xml"
      echo "golden: $name updated (status $status)"
      continue
   fi
   good=1
   expected_status=1
   [ ! -f "$case_dir/schema.xml" ] || expected_status=0
   if [ $status -ne $expected_status ]; then
      echo "golden: $name: status $status, not $expected_status"
      good=0
   fi
   diff -u --label "$name/notes.txt (expected)" --label "$name/notes.txt (written)" "$case_dir/notes.txt" \
      "$out/notes.txt" || good=0
   if [ $expected_status -eq 0 ]; then
      [ -f "$out/schema.xml" ] || { echo "golden: $name: no schema written"; good=0; }
      [ ! -f "$out/schema.xml" ] ||
         diff -u --label "$name/schema.xml (expected)" --label "$name/schema.xml (written)" \
            "$case_dir/schema.xml" "$out/schema.xml" || good=0
   elif [ -n "$(ls -A "$out" | grep -vx notes.txt || true)" ]; then
      echo "golden: $name: a refused run left $(ls -A "$out" | grep -vx notes.txt | tr '\n' ' ')"
      good=0
   fi
   [ $good -eq 1 ] || failed=$((failed + 1))
done

if [ "$mode" = check ]; then
   [ $failed -eq 0 ] || { echo "golden: $failed of ${#cases[@]} cases differ (tests/import/golden.sh update rewrites them)"; exit 1; }
   echo "golden: ${#cases[@]} cases of zkc-import as expected"
fi
