#!/usr/bin/env bash
# Random schemas (random_schema.py) through zkc under several option sets:
# whenever zkc reports success, what it generated must compile, link and pass
# the check (compile_case.sh). zkc may refuse a schema (status 1 and an error);
# it may not crash, or succeed with code that does not build.
#
#   random_schemas.sh <work dir> <zkc> <first seed> <last seed>
#
# Each seed runs three of the option sets below, the next three for the next
# seed, so that a handful of seeds covers them all. The types and router headers
# are built alone under the first set. The first set of every odd seed runs in
# the per-message layout (-m) too, in <option set>.m, whose check must read what
# the seven files' read. A failing case stays in <work dir>/<seed>/<option set>, its
# schema beside it.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
work=$1 zkc=$2 first=$3 last=$4
python=${PYTHON:-python3}
case_script=$here/compile_case.sh
# name:namespace:options
option_sets=("default:FIX4400:" "noshared:FIX4400:-S" "fields_noconst:FIX4400:-f -U"
             "client:FIX4400:-c client -f -S" "server_prefix:TEX:-c server -p Rarera -n TEX -e -t 0 -U")
sets_per_seed=3

rm -rf "$work" && mkdir -p "$work"
# check.cpp depends only on the namespace and on the session check: built once
for variant in FIX4400: FIX4400:session TEX:session; do
   bash "$case_script" check_object "$work/check_${variant%%:*}_${variant#*:}.o" "${variant%%:*}" "${variant#*:}" ||
      { echo "check.cpp does not build"; exit 1; }
done

# One build: zkc into dir with the options given, then its sources, the headers alone
# when asked, and the check. Status 2 when zkc refuses the schema, 1 on a failure (said).
build_case() {
   local seed=$1 schema=$2 name=$3 ns=$4 with_headers=$5 dir=$6; shift 6
   local options=("$@") status=0
   mkdir -p "$dir"
   "$zkc" -o "$dir" "${options[@]}" "$schema" >"$dir/zkc.out" 2>"$dir/zkc.err" || status=$?
   if [ $status -eq 1 ] && grep -q ': error: \|^error: ' "$dir/zkc.err"; then
      return 2
   fi
   if [ $status -ne 0 ] || grep -q 'error' "$dir/zkc.err"; then
      echo "seed $seed ($name, options: ${options[*]:-none}): zkc exited with status $status"
      cat "$dir/zkc.err"
      return 1
   fi
   local session=
   [[ " ${options[*]} " == *" -c "* ]] && session=session
   local f sources_built=yes
   for f in "$dir"/*.cpp "$dir"/*.cxx; do
      [ -f "$f" ] || continue
      bash "$case_script" compile "$dir" "$(basename "$f")" >>"$dir/build.log" 2>&1 || { sources_built=no; break; }
   done
   if [ $sources_built = no ] ||
      { [ "$with_headers" = yes ] && ! bash "$case_script" headers "$dir" >>"$dir/build.log" 2>&1; } ||
      ! ZKC_CHECK_OBJECT=$work/check_${ns}_$session.o bash "$case_script" check "$dir" "$ns" >>"$dir/build.log" 2>&1
   then
      echo "seed $seed ($name, options: ${options[*]:-none}): generated code does not build or check"
      grep -m 8 'error\|check:' "$dir/build.log"
      return 1
   fi
}

# One case: its build, and with twin=yes the per-message layout's beside it, compared.
# Prints nothing when zkc refuses the schema or the code builds and checks.
run_case() {
   local seed=$1 schema=$2 set=$3 with_headers=$4 twin=$5
   local name=${set%%:*} rest=${set#*:}
   local ns=${rest%%:*} options=()
   read -r -a options <<<"${rest#*:}"
   local dir=$work/$seed/$name status=0
   build_case "$seed" "$schema" "$name" "$ns" "$with_headers" "$dir" "${options[@]}" || status=$?
   if [ $status -eq 2 ]; then
      rm -rf "$dir"
      return 2
   fi
   [ $status -eq 0 ] || return 1
   if [ "$twin" = yes ]; then
      status=0
      build_case "$seed" "$schema" "$name -m" "$ns" yes "$dir.m" -m "${options[@]}" || status=$?
      # -m refuses messages whose headers' names only letter case tells apart
      if [ $status -eq 2 ] && ! grep -v 'letter case is not told apart' "$dir.m/zkc.err" | grep -q ': error: '; then
         rm -rf "$dir" "$dir.m"
         return 0
      fi
      [ $status -eq 0 ] || { [ $status -eq 2 ] && echo "seed $seed ($name -m): refused" && cat "$dir.m/zkc.err"; return 1; }
      bash "$case_script" compare "$dir" "$dir.m" >>"$dir.m/build.log" 2>&1 ||
         { echo "seed $seed ($name): the per-message layout's check reads other metadata"; tail -20 "$dir.m/build.log"; return 1; }
      rm -rf "$dir.m"
   fi
   rm -rf "$dir"
}

built=0 refused=0 failed=0
for seed in $(seq "$first" "$last"); do
   mkdir -p "$work/$seed"
   schema=$work/$seed/random_$seed.xml
   if ! "$python" "$here/random_schema.py" "$seed" "$schema"; then
      echo "seed $seed: no schema"
      failed=$((failed + 1))
      continue
   fi
   for i in $(seq 0 $((sets_per_seed - 1))); do
      index=$(((seed + i) % ${#option_sets[@]}))
      with_headers=no
      [ "$index" -eq 0 ] && with_headers=yes
      twin=no
      [ "$i" -eq 0 ] && [ $((seed % 2)) -eq 1 ] && twin=yes
      run_case "$seed" "$schema" "${option_sets[$index]}" $with_headers $twin
      case $? in
         0) built=$((built + 1)) ;;
         2) refused=$((refused + 1)) ;;
         *) failed=$((failed + 1)) ;;
      esac
   done
   [ -n "$(ls -A "$work/$seed" | grep -v "^random_$seed.xml$")" ] || rm -rf "${work:?}/$seed"
done
echo "random schemas $first to $last: $built cases built and checked, $refused refused by zkc, $failed failed"
[ $failed -eq 0 ] && [ $built -gt 0 ]
