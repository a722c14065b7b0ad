#!/usr/bin/env bash
# zkc-import's outputs kept as text, so that a change to them shows as a diff. Each
# folder of tests/import/golden is a case: zkc-import runs in it with the arguments
# of its file `args` (one a line, the input last; paths are the case folder's) and
# -o, and must write the schema `schema.xml` and print `notes.txt` on the standard
# error (the count line included), with status 0; a case without `schema.xml` must
# end with status 1, print `notes.txt` (its errors) and write nothing.
#
# An argument that begins with <shared>/ names a file of the published dictionaries
# beside the project (ZKC_SHARED, default ../shared from the project); a case whose
# such file is absent is skipped. Their folder reads <shared> in what is kept, and a
# case may keep `schema.sha256` (the SHA-256 of the schema written) in place of
# `schema.xml`, for a schema too large to keep as text.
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
shared=${ZKC_SHARED:-$golden/../../../../shared}
import=$(cd "$(dirname "$import")" && pwd)/$(basename "$import")
mkdir -p "$work"
work=$(cd "$work" && pwd)

cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
   for dir in "$golden"/*/; do
      cases+=("$(basename "$dir")")
   done
fi

# The shared folder, as given and as the file system names it, reads <shared> in <file>
mask_shared() {
   local file=$1 real
   [ -f "$file" ] || return 0
   real=$(cd "$shared" 2>/dev/null && pwd -P) || real=$shared
   sed -i -e "s|$shared/|<shared>/|g" -e "s|$real/|<shared>/|g" "$file"
}

sha_of() { sha256sum "$1" | cut -d' ' -f1; }

failed=0 skipped=0
for name in "${cases[@]}"; do
   case_dir=$golden/$name
   [ -f "$case_dir/args" ] || { echo "golden: no case $name (no $case_dir/args)" >&2; exit 2; }
   out=$work/$name
   rm -rf "$out"
   mkdir -p "$out"
   mapfile -t args <"$case_dir/args"
   absent=
   for i in "${!args[@]}"; do
      if [[ ${args[$i]} == "<shared>/"* ]]; then
         args[$i]=$shared/${args[$i]#<shared>/}
         [ -e "${args[$i]}" ] || absent=${args[$i]}
      fi
   done
   if [ -n "$absent" ]; then
      echo "golden: $name skipped: no $absent"
      skipped=$((skipped + 1))
      continue
   fi
   status=0
   (cd "$case_dir" && "$import" -o "$out/schema.xml" "${args[@]}") 2>"$out/notes.txt" || status=$?
   mask_shared "$out/notes.txt"
   mask_shared "$out/schema.xml"
   if [ "$mode" = update ]; then
      cp "$out/notes.txt" "$case_dir/notes.txt"
      if [ -f "$case_dir/schema.sha256" ]; then
         rm -f "$case_dir/schema.sha256"
         [ $status -ne 0 ] || sha_of "$out/schema.xml" >"$case_dir/schema.sha256"
      else
         rm -f "$case_dir/schema.xml"
         [ $status -ne 0 ] || cp "$out/schema.xml" "$case_dir/schema.xml"
      fi
      echo "golden: $name updated (status $status)"
      continue
   fi
   good=1
   expected_status=1
   [ ! -f "$case_dir/schema.xml" ] && [ ! -f "$case_dir/schema.sha256" ] || expected_status=0
   if [ $status -ne $expected_status ]; then
      echo "golden: $name: status $status, not $expected_status"
      good=0
   fi
   diff -u --label "$name/notes.txt (expected)" --label "$name/notes.txt (written)" "$case_dir/notes.txt" \
      "$out/notes.txt" || good=0
   if [ $expected_status -eq 0 ]; then
      if [ ! -f "$out/schema.xml" ]; then
         echo "golden: $name: no schema written"
         good=0
      elif [ -f "$case_dir/schema.sha256" ]; then
         [ "$(sha_of "$out/schema.xml")" = "$(cat "$case_dir/schema.sha256")" ] ||
            { echo "golden: $name: the schema written ($out/schema.xml) is not the one kept"; good=0; }
      else
         diff -u --label "$name/schema.xml (expected)" --label "$name/schema.xml (written)" \
            "$case_dir/schema.xml" "$out/schema.xml" || good=0
      fi
   elif [ -n "$(ls -A "$out" | grep -vx notes.txt || true)" ]; then
      echo "golden: $name: a refused run left $(ls -A "$out" | grep -vx notes.txt | tr '\n' ' ')"
      good=0
   fi
   [ $good -eq 1 ] || failed=$((failed + 1))
done

if [ "$mode" = check ]; then
   [ $failed -eq 0 ] || { echo "golden: $failed of ${#cases[@]} cases differ (tests/import/golden.sh update rewrites them)"; exit 1; }
   echo "golden: $((${#cases[@]} - skipped)) cases of zkc-import as expected, $skipped skipped"
fi
