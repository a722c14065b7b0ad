#!/usr/bin/env bash
# Runs zkc on a schema and builds what it generates against zkc's runtime
# (runtime/include, the library ZKC_RUNTIME_LIBRARY), then links the check
# program with it and runs it.
#
#   compile_case.sh generate <dir> <zkc> <zkc arguments...>
#       zkc into <dir> (made afresh); fails unless the status is 0 and no error is reported
#   compile_case.sh compile <dir> <file>
#       one generated source of <dir> to <file>.o
#   compile_case.sh unity <dir> <file>...
#       the generated sources named, as one translation unit (their headers read once), to
#       unity.o; check takes it for their objects
#   compile_case.sh headers <dir> [message...]
#       the types and router headers, each alone after the engine includes; with -m the
#       headers of the messages named (of all without a name), each alone
#   compile_case.sh message_headers <dir> [message...]
#       the headers of those messages (of all without a name) of -m, each alone after the engine
#       includes, an object of its class made
#   compile_case.sh compare <dir> <other dir>
#       the two checks read the same metadata: the same text of the context, the components,
#       the fields and the messages' traits, and of the groups where both walked them
#   compile_case.sh check <dir> <namespace> [compiler options for check.cpp]
#       the session header (when there is one), check.cpp, link with every object, run; what the
#       check reads is left in <dir>/metadata.static and metadata.groups
#   compile_case.sh round_trip <dir>
#       the runtime's round trip of every message of the schema (ZKC_ROUND_TRIP_OBJECT) linked with
#       the objects of <dir>, and run
#   compile_case.sh check_object <file.o> <namespace> [session]
#       check.cpp alone, for ZKC_CHECK_OBJECT
#   compile_case.sh all <dir> <namespace> <zkc> <zkc arguments...>
#       generate, compile every source, headers, check
#   compile_case.sh per_message <seven files dir> <dir> <namespace> <zkc> <zkc arguments...>
#       all with -m, then compare with the check of the seven files (all without -m) in the first
#       dir; ZKC_HEADERS_ALONE names the messages whose headers are built alone (default all)
#   compile_case.sh odd <dir> <zkc> [zkc options...] <schema>
#       all, for odd_text.xml, with its texts compared byte for byte
#   compile_case.sh refused <dir> <zkc> <schema> <diagnostic line>
#       zkc refuses the schema: status 1, that line on stderr, no output committed
#   compile_case.sh expect_msgtype_values <dir>
#       the types header holds constants of the MsgType values
#   compile_case.sh published <dir> <zkc> <schemas dir>
#       FIX50SP2 as published: an error at each field of a type zkc does not know; with
#       those types read as strings, the name clash error and the duplicate constant warning
#   compile_case.sh renamed <copy> <schemas dir>
#       a copy of FIX50SP2 with the clashing field and the unknown type names replaced
#   compile_case.sh imported <copy> <zkc-import> <input> [zkc-import options...]
#       the schema zkc-import makes of <input> (a dictionary, a Repository version folder or an
#       Orchestra file), into <copy>
#
# CXX names the compiler (default g++); ZKC_RUNTIME_LIBRARY the runtime library that the
# check program links; ZKC_CASE_FLAGS adds compiler options to every
# compile of the case (-DZKC_ENGINE_NO_FACTORIES: the message table makes no objects);
# ZKC_CHECK_OBJECT names a check.o built before for the same namespace and session
# choice, which check then links instead of building check.cpp again.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
runtime=$here/../../runtime/include
cxx=${CXX:-g++}
flags=(-std=c++17 -Wall -Wextra -Werror -Wno-unused-parameter -Wno-ignored-qualifiers ${ZKC_CASE_FLAGS:-})
engine_includes=(zkexception hypersleep mpmc thread zktypes zkutils tickval logger traits field message)
include_dir=zelk/ # how the generated files include the engine: <zelk/x.hpp>, or <x.hpp> with -P

die() { echo "compile_case: $*" >&2; exit 1; }

# The one generated file of <dir> whose name ends in <suffix> (e.g. _types.h), any extension
# ending; the header of a message named like the suffix (-m) is none.
generated() {
   local dir=$1 suffix=$2 found=() f
   shopt -s nullglob
   for f in "$dir"/*"$suffix"pp "$dir"/*"$suffix"xx; do
      [[ $(basename "$f") == *_msg_* ]] || found+=("$f")
   done
   shopt -u nullglob
   [ ${#found[@]} -le 1 ] || die "more than one *$suffix* file in $dir"
   [ ${#found[@]} -eq 1 ] && echo "${found[0]}"
   return 0
}

write_engine_includes() {
   for h in "${engine_includes[@]}"; do echo "#include <$include_dir$h.hpp>"; done
}

# Only the include path that the generated files of <dir> need: runtime/include for
# <zelk/x.hpp>, runtime/include/zelk for <x.hpp>.
use_include_path_of() {
   local dir=$1 header
   [ -z "${include_path_set:-}" ] || return 0
   include_path_set=1
   header=$(generated "$dir" _types.h)
   [ -n "$header" ] || die "no types header in $dir"
   if grep -q '^#include <zelk/zkconfig.h>$' "$header"; then
      include_dir=zelk/
      flags+=(-I"$runtime")
   elif grep -q '^#include <zkconfig.h>$' "$header"; then
      include_dir=
      flags+=(-I"$runtime/zelk")
   else
      die "no configuration include in $header"
   fi
}

generate() {
   local dir=$1 zkc=$2; shift 2
   rm -rf "$dir" && mkdir -p "$dir"
   local status=0
   "$zkc" -o "$dir" "$@" >"$dir/zkc.out" 2>"$dir/zkc.err" || status=$?
   cat "$dir/zkc.out" "$dir/zkc.err"
   [ $status -eq 0 ] || die "zkc exited with status $status"
   ! grep -q 'error' "$dir/zkc.err" || die "zkc reported errors"
   for suffix in _types.c _types.h _traits.c _classes.c _classes.h _router.h; do
      [ -s "$(generated "$dir" $suffix)" ] || die "no $suffix* file generated in $dir"
   done
   ls -l "$dir"
}

compile() {
   local dir=$1 file=$2
   [ -f "$dir/$file" ] || die "no $file in $dir"
   use_include_path_of "$dir"
   (cd "$dir" && "$cxx" "${flags[@]}" -c "$file" -o "$file.o")
}

# The sources as one translation unit: each generated header is read once.
unity() {
   local dir=$1; shift
   use_include_path_of "$dir"
   : >"$dir/unity.cc"
   for f in "$@"; do
      [ -f "$dir/$f" ] || die "no $f in $dir"
      echo "#include \"$f\"" >>"$dir/unity.cc"
   done
   (cd "$dir" && "$cxx" "${flags[@]}" -c unity.cc -o unity.o)
   printf '%s\n' "$@" >"$dir/unity.sources"
}

sources() {
   local dir=$1
   shopt -s nullglob
   for f in "$dir"/*.cpp "$dir"/*.cxx; do basename "$f"; done
   shopt -u nullglob
}

# Each header that needs only the engine: the types header and the router header; with -m
# the headers of the messages named (of all without a name), each alone. (The classes header
# of -m, which includes every message header, is read by the classes source as a source
# written for the seven files reads it.)
headers() {
   local dir=$1; shift
   use_include_path_of "$dir"
   for suffix in _types.h _router.h; do
      local header
      header=$(basename "$(generated "$dir" $suffix)")
      local tu=$dir/alone${suffix%.h}.cc
      { write_engine_includes; echo "#include \"$header\""; } >"$tu"
      (cd "$dir" && "$cxx" "${flags[@]}" -fsyntax-only "$(basename "$tu")")
   done
   message_headers "$dir" "$@"
}

# The message headers of -m (none in the seven files), each alone after the engine includes,
# with an object of its class: the named messages, or all.
message_headers() {
   local dir=$1; shift
   use_include_path_of "$dir"
   local types prefix ns ending
   types=$(basename "$(generated "$dir" _types.h)")
   prefix=${types%_types.h*}
   ending=${types##*_types.h}
   ns=$(sed -n 's/^namespace \([A-Za-z0-9_]*\) {$/\1/p' "$dir/$types" | sed -n 2p) # in ZELK
   local names=("$@")
   if [ ${#names[@]} -eq 0 ]; then
      shopt -s nullglob
      for header in "$dir/${prefix}_msg_"*".h$ending"; do
         header=$(basename "$header")
         names+=("${header:${#prefix}+5:${#header}-${#prefix}-7-${#ending}}")
      done
      shopt -u nullglob
   fi
   for name in "${names[@]}"; do
      local header=${prefix}_msg_$name.h$ending
      [ -f "$dir/$header" ] || die "no $header in $dir"
      { write_engine_includes; echo "#include \"$header\""; echo "ZELK::$ns::$name *made() { return new ZELK::$ns::$name; }"; } \
         >"$dir/alone_msg.cc"
      (cd "$dir" && "$cxx" "${flags[@]}" -fsyntax-only alone_msg.cc) || die "$header does not build alone"
   done
}

compare() {
   local dir=$1 other=$2
   for f in "$dir/metadata.static" "$other/metadata.static"; do [ -s "$f" ] || die "no $f"; done
   diff -u "$dir/metadata.static" "$other/metadata.static" | head -40 >&2
   cmp -s "$dir/metadata.static" "$other/metadata.static" || die "$dir and $other read other metadata"
   local groups="the groups walked by one only"
   if [ -s "$dir/metadata.groups" ] && [ -s "$other/metadata.groups" ]; then
      diff -u "$dir/metadata.groups" "$other/metadata.groups" | head -40 >&2
      cmp -s "$dir/metadata.groups" "$other/metadata.groups" || die "$dir and $other walk other groups"
      groups="$(wc -l <"$dir/metadata.groups") lines of groups alike"
   fi
   echo "compare: $(wc -l <"$dir/metadata.static") lines of metadata alike, $groups"
}

# The session header after the other headers, its handle_application defined as
# its comment suggests, and a check that routes every message through it.
session_unit() {
   local dir=$1 session=$2
   local name role prefix
   name=$(basename "$session")
   prefix=${name%_session.*}
   role=$(sed -n 's|^// \(.*\) session and router classes$|\1|p' "$session")
   [ -n "$role" ] || die "no role line in $name"
   local class=${prefix}_session_$role
   {
      write_engine_includes
      echo "#include <${include_dir}session.hpp>"
      for suffix in _types.h _router.h _classes.h; do
         echo "#include \"$(basename "$(generated "$dir" $suffix)")\""
      done
      echo "#include \"$name\""
      echo "#define ZKC_SESSION_CLASS $class"
      [ "$role" = server ] && echo "#define ZKC_SESSION_SERVER"
      echo "#include \"$here/session_check.hpp\""
   } >"$dir/session_unit.cc"
   (cd "$dir" && "$cxx" "${flags[@]}" -c session_unit.cc -o session_unit.o)
}

# The objects of the generated sources of <dir>, into the array objects
generated_objects() {
   local dir=$1
   [ ! -f "$dir/unity.o" ] || objects+=("$dir/unity.o")
   for f in $(sources "$dir"); do
      if [ -f "$dir/unity.sources" ] && grep -qxF "$f" "$dir/unity.sources"; then continue; fi
      [ -f "$dir/$f.o" ] || die "$f was not compiled"
      objects+=("$dir/$f.o")
   done
}

check() {
   local dir=$1 ns=$2; shift 2
   use_include_path_of "$dir"
   local objects=() session extra=()
   session=$(generated "$dir" _session.h)
   if [ -n "$session" ]; then
      session_unit "$dir" "$session"
      objects+=("$dir/session_unit.o")
      extra+=(-DZKC_WITH_SESSION)
   fi
   generated_objects "$dir"
   if [ -n "${ZKC_CHECK_OBJECT:-}" ]; then
      cp "$ZKC_CHECK_OBJECT" "$dir/check.o"
   else
      "$cxx" "${flags[@]}" -DZKC_CHECK_NS="$ns" "${extra[@]}" "$@" -c "$here/check.cpp" -o "$dir/check.o"
   fi
   [ -f "${ZKC_RUNTIME_LIBRARY:-}" ] || die "no runtime library (ZKC_RUNTIME_LIBRARY)"
   "$cxx" -o "$dir/check" "$dir/check.o" "${objects[@]}" "$ZKC_RUNTIME_LIBRARY"
   "$dir/check" "$dir/metadata"
}

# The runtime's round trip of every message (tests/runtime/round_trip_test.cpp, built for the
# case's namespace: ZKC_ROUND_TRIP_OBJECT) linked with the objects of <dir>, the runtime and
# GoogleTest (ZKC_GTEST_MAIN, ZKC_GTEST), and run
round_trip() {
   local dir=$1 objects=()
   generated_objects "$dir"
   [ -f "${ZKC_ROUND_TRIP_OBJECT:-}" ] || die "no round trip object (ZKC_ROUND_TRIP_OBJECT)"
   [ -f "${ZKC_RUNTIME_LIBRARY:-}" ] || die "no runtime library (ZKC_RUNTIME_LIBRARY)"
   "$cxx" -o "$dir/round_trip" "$ZKC_ROUND_TRIP_OBJECT" "${objects[@]}" "$ZKC_RUNTIME_LIBRARY" \
          "$ZKC_GTEST_MAIN" "$ZKC_GTEST" -pthread
   "$dir/round_trip"
}

check_object() {
   local out=$1 ns=$2 extra=()
   [ -z "${3:-}" ] || extra+=(-DZKC_WITH_SESSION)
   "$cxx" "${flags[@]}" -DZKC_CHECK_NS="$ns" "${extra[@]}" -c "$here/check.cpp" -o "$out"
}

all() {
   local dir=$1 ns=$2 zkc=$3; shift 3
   generate "$dir" "$zkc" "$@"
   for f in $(sources "$dir"); do compile "$dir" "$f"; done
   headers "$dir"
   check "$dir" "$ns"
}

per_message() {
   local seven=$1 dir=$2; shift 2
   local alone=()
   read -r -a alone <<<"${ZKC_HEADERS_ALONE:-}"
   local ns=$1 zkc=$2; shift 2
   generate "$dir" "$zkc" "$@"
   for f in $(sources "$dir"); do compile "$dir" "$f"; done
   headers "$dir" "${alone[@]}"
   check "$dir" "$ns"
   compare "$seven" "$dir"
}

# The schema's odd texts: built like any other, checked byte for byte.
odd() {
   local dir=$1 zkc=$2; shift 2
   generate "$dir" "$zkc" "$@"
   for f in $(sources "$dir"); do compile "$dir" "$f"; done
   headers "$dir"
   check "$dir" FIX4400 -DZKC_CHECK_ODD_TEXT
}

refused() {
   local dir=$1 zkc=$2 schema=$3 diagnostic=$4
   rm -rf "$dir" && mkdir -p "$dir"
   local status=0
   "$zkc" -o "$dir" "$schema" >"$dir/zkc.out" 2>"$dir/zkc.err" || status=$?
   cat "$dir/zkc.err"
   [ $status -eq 1 ] || die "zkc exited with status $status, expected 1"
   expect_line "$dir/zkc.err" "$diagnostic"
   if ls "$dir"/*.hpp "$dir"/*.cpp >/dev/null 2>&1; then die "outputs committed in spite of errors"; fi
}

# The merge with FIXT11 keeps the MsgType definition that has values.
expect_msgtype_values() {
   local dir=$1 header
   header=$(generated "$dir" _types.h)
   expect_line "$header" 'const char *const MsgType_HEARTBEAT("0");'
   expect_line "$header" 'const char *const MsgType_EXECUTION_REPORT("8");'
}

expect_line() {
   local file=$1 line=$2
   grep -qxF -- "$line" "$file" || die "missing line: $line"
}

published() {
   local dir=$1 zkc=$2 schemas=$3
   rm -rf "$dir" && mkdir -p "$dir"
   local status=0
   "$zkc" -o "$dir" -x "$schemas/FIXT11.xml" "$schemas/FIX50SP2.xml" >"$dir/zkc.out" 2>"$dir/zkc.err" || status=$?
   # one error at each field of a type zkc does not know, none at its uses: the compile
   # pass stops after the fields
   grep -v ': error: Unknown field type: \(XID\|XIDREF\|LOCALMKTTIME\) in [A-Za-z]*$' "$dir/zkc.err" || true
   [ $status -eq 1 ] || die "zkc exited with status $status, expected 1"
   expect_line "$dir/zkc.err" "FIX50SP2.xml:20679: error: Unknown field type: XIDREF in UnderlyingProtectionTermXIDRef"
   expect_line "$dir/zkc.err" "108 errors."
   if ls "$dir"/*.hpp "$dir"/*.cpp >/dev/null 2>&1; then die "outputs committed in spite of errors"; fi
   # with those types read as strings, the compile pass finds the name clash
   sed -e "s/type='XID'/type='STRING'/; s/type='XIDREF'/type='STRING'/; s/type='LOCALMKTTIME'/type='STRING'/" \
       "$schemas/FIX50SP2.xml" >"$dir/FIX50SP2.xml"
   status=0
   "$zkc" -o "$dir" -x "$schemas/FIXT11.xml" "$dir/FIX50SP2.xml" >"$dir/zkc.out" 2>"$dir/zkc.err" || status=$?
   [ $status -eq 1 ] || die "zkc exited with status $status on the typed copy, expected 1"
   expect_line "$dir/zkc.err" \
      "FIX50SP2.xml: error: field 'SecurityStatus' (965) and message 'SecurityStatus' (f) declare the same name"
   expect_line "$dir/zkc.err" \
      "FIX50SP2.xml: warning: duplicate constant name 'BenchmarkCurveName_EURIBOR' renamed to 'BenchmarkCurveName_EURIBOR_18'"
   if ls "$dir"/*.hpp "$dir"/*.cpp >/dev/null 2>&1; then die "outputs committed in spite of errors"; fi
}

renamed() {
   local copy=$1 schemas=$2
   mkdir -p "$(dirname "$copy")"
   sed -e "s/<field \(number='965' \)\{0,1\}name='SecurityStatus' /<field \1name='SecurityStatusField' /" \
       -e "s/type='XID'/type='STRING'/; s/type='XIDREF'/type='STRING'/; s/type='LOCALMKTTIME'/type='STRING'/" \
       "$schemas/FIX50SP2.xml" >"$copy"
   local renames types
   renames=$(grep -c "name='SecurityStatusField'" "$copy" || true)
   types=$(grep -c "type='XID'\|type='XIDREF'\|type='LOCALMKTTIME'" "$copy" || true)
   [ "$renames" -ge 2 ] || die "SecurityStatus field renamed $renames times"
   [ "$types" -eq 0 ] || die "$types unknown type names left"
   grep -q "<message name='SecurityStatus' " "$copy" || die "the SecurityStatus message was renamed too"
}

imported() {
   local copy=$1 zkc_import=$2 input=$3; shift 3
   mkdir -p "$(dirname "$copy")"
   rm -f "$copy"
   "$zkc_import" -q -o "$copy" "$@" "$input" || die "zkc-import exited with status $?"
   [ -s "$copy" ] || die "zkc-import wrote no $copy"
}

command=${1:-}
[ $# -gt 0 ] && shift
case $command in
   generate) generate "$@" ;;
   compile) compile "$@" ;;
   headers) headers "$@" ;;
   check) check "$@" ;;
   check_object) check_object "$@" ;;
   round_trip) round_trip "$@" ;;
   message_headers) message_headers "$@" ;;
   compare) compare "$@" ;;
   all) all "$@" ;;
   per_message) per_message "$@" ;;
   unity) unity "$@" ;;
   odd) odd "$@" ;;
   refused) refused "$@" ;;
   expect_msgtype_values) expect_msgtype_values "$@" ;;
   published) published "$@" ;;
   renamed) renamed "$@" ;;
   imported) imported "$@" ;;
   *) die "unknown command '$command'" ;;
esac
