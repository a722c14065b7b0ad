#!/usr/bin/env bash
# Keeps every byte zkc prints and writes: each run below is hashed (SHA-256 of every file it
# leaves in its output folder, of stdout, of stderr and of the exit status) and compared with
# the hashes kept in tests/golden/expected/<set>.sha256.
#
#   golden.sh check  <set> <zkc> <work dir> <source dir> <schemas dir>
#   golden.sh update <set> <zkc> <work dir> <source dir> <schemas dir>
#
# Sets: example (examples/dorir.xml under every option set of the compile checks), odd_text,
# FIX44, FIX50SP2 (the renamed copy the compile checks and the benchmark use, with FIXT11),
# FIX50SP2_published (as published: errors, nothing committed) and per_message (-m: the
# example under some option sets, the odd texts, and FIX44 and FIX50SP2 when they are there).
# Every set also has one run with -r, so that the first pass file is kept and hashed. Before
# hashing, the creation time line and the year of the copyright line are masked, and the work
# and schema folders read <work> and <schemas> wherever they appear. A failed check leaves the runs in <work dir> and names each
# file that differs; update rewrites the expected hashes (only when an issue asks for a change
# of output).
set -euo pipefail

mode=$1 set=$2 zkc=$3 work=$4 src=$5 schemas=$6
expected=$src/tests/golden/expected/$set.sha256
case_script=$src/tests/compile/compile_case.sh

die() { echo "golden: $*" >&2; exit 1; }
skip_without_schemas() {
   for f in "$@"; do
      [ -f "$schemas/$f" ] || { echo "skipped: no $f in $schemas"; exit 77; }
   done
}

xfield="<field number='9999' name='SampleUserField' type='STRING' messages='NewOrderSingle:Y ExecutionReport:Y OrderCancelRequest:N' />"
trigraph="<field number='9998' name='TrigraphNote' type='STRING' comment='ends in ??/' messages='Heartbeat:N' />"

# runs: one line per run, "<name>|<zkc arguments, one per field separated by |>"; the schema last
runs=()
case $set in
   example)
      s=$src/examples/dorir.xml
      runs=("default|$s" "retain|-r|$s" "noshared|-S|$s" "fields|-f|$s" "norealm|-R|$s"
            "noconst|-U|$s" "defaulted|-D|$s" "noconst_defaulted|-U|-D|$s"
            "server|-c|server|$s" "client|-c|client|$s" "extension|-e|$s" "incpath|-P|$s"
            "nocheck|-C|$s" "tabsize0|-t|0|$s" "tabsize2|-t|2|$s"
            "prefix_ns|-p|Rarera|-n|TEX|$s" "names|-e|-P|-H|<cstdio>|-p|Rarera|-n|TEX|$s"
            "names_client|-e|-P|-H|<cstdio>|-p|Rarera|-n|TEX|-S|-c|client|$s" "xfields|-F|$xfield|$s"
            "comment_trigraph|-F|$trigraph|$s" "verbose_unused|-V|-u|$s")
      ;;
   odd_text)
      s=$src/tests/compile/odd_text.xml
      runs=("default|$s" "retain|-r|$s")
      ;;
   FIX44)
      skip_without_schemas FIX44.xml
      s=$schemas/FIX44.xml
      runs=("default|$s" "retain|-r|$s" "verbose_unused|-V|-u|$s")
      ;;
   FIX50SP2)
      skip_without_schemas FIX50SP2.xml FIXT11.xml
      mkdir -p "$work"
      s=$work/FIX50SP2.xml
      bash "$case_script" renamed "$s" "$schemas"
      runs=("default|-x|$schemas/FIXT11.xml|$s" "retain|-r|-x|$schemas/FIXT11.xml|$s")
      ;;
   per_message)
      # the per-message layout: the example under the options its own text follows, the odd
      # texts, FIX44 and FIX50SP2 (the renamed copy, when the schemas are there)
      s=$src/examples/dorir.xml
      runs=("default|-m|$s" "retain|-m|-r|$s" "noshared|-m|-S|$s" "client|-m|-c|client|$s" "tabsize2|-m|-t|2|$s"
            "defaulted_noconst|-m|-D|-U|$s" "names|-m|-e|-P|-H|<cstdio>|-p|Rarera|-n|TEX|-S|-c|client|$s"
            "odd_text|-m|$src/tests/compile/odd_text.xml")
      if [ -f "$schemas/FIX44.xml" ] && [ -f "$schemas/FIX50SP2.xml" ] && [ -f "$schemas/FIXT11.xml" ]; then
         mkdir -p "$work"
         bash "$case_script" renamed "$work/FIX50SP2.xml" "$schemas"
         runs+=("FIX44|-m|$schemas/FIX44.xml" "FIX50SP2|-m|-x|$schemas/FIXT11.xml|$work/FIX50SP2.xml")
      fi
      ;;
   FIX50SP2_published)
      skip_without_schemas FIX50SP2.xml FIXT11.xml
      s=$schemas/FIX50SP2.xml
      runs=("default|-x|$schemas/FIXT11.xml|$s" "retain|-r|-x|$schemas/FIXT11.xml|$s")
      ;;
   *) die "unknown set $set" ;;
esac

mask() {
   sed -e 's|Created: [0-9][0-9-]* [0-9:.]* \*\*\*$|Created: <time> ***|' \
       -e 's|^Copyright (C) 2026-..$|Copyright (C) 2026-<year>|' \
       -e "s|$work|<work>|g" -e "s|$schemas|<schemas>|g"
}

hash_of() { mask <"$1" | sha256sum | cut -d' ' -f1; }

actual=$work/$set.sha256
mkdir -p "$work"
: >"$actual"
for run in "${runs[@]}"; do
   IFS='|' read -r -a fields <<<"$run"
   name=${fields[0]}
   args=("${fields[@]:1}")
   out=$work/$name
   rm -rf "$out" && mkdir -p "$out"
   status=0
   "$zkc" -o "$out" "${args[@]}" >"$work/$name.stdout" 2>"$work/$name.stderr" || status=$?
   echo "$status" >"$work/$name.status"
   for item in stdout stderr status; do
      echo "$name.$item $(hash_of "$work/$name.$item")" >>"$actual"
   done
   shopt -s nullglob dotglob
   files=("$out"/*)
   shopt -u nullglob dotglob
   [ ${#files[@]} -gt 0 ] || echo "$name/ (no files)" >>"$actual"
   for f in "${files[@]}"; do
      echo "$name/$(basename "$f") $(hash_of "$f")" >>"$actual"
   done
done

if [ "$mode" = update ]; then
   mkdir -p "$(dirname "$expected")"
   cp "$actual" "$expected"
   echo "golden: $expected rewritten ($(wc -l <"$expected") hashes)"
   exit 0
fi
[ "$mode" = check ] || die "unknown mode $mode"
[ -f "$expected" ] || die "no $expected (write it with: golden.sh update ...)"
if ! diff -u "$expected" "$actual" >"$work/$set.diff"; then
   echo "golden: outputs of set $set differ from $expected (runs kept in $work):" >&2
   grep '^[-+][^-+]' "$work/$set.diff" >&2 || true
   exit 1
fi
echo "golden: $set, $(wc -l <"$actual") hashes as expected"
