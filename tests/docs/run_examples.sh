#!/usr/bin/env bash
# The example commands of the documentation, run as written: every line of
# README.md's sh code blocks, the "e.g." lines of zkc's usage screen and the
# example blocks of a man page's EXAMPLES section, except the lines listed
# below as no command to run here. A command that another engineer adds to any
# of them is run the next time, with no change here.
#
#   run_examples.sh <what> <source dir> <work dir> <zkc> <zkc-import> <shared dir>
#       <what>: readme, usage, or a man page (doc/zkc.1, doc/zkc-import.1)
#
# Each block of commands runs in a scratch folder of its own, one command after
# the other as a user would type them, with zkc and zkc-import first on PATH;
# each must end with status 0. The file names the examples use are there:
#   dorir.xml                 the example schema, examples/dorir.xml (FIX 4.4); but for a
#                             command that names ../schema/FIXT11.xml (as zkc -h and zkc(1) do),
#                             a FIX 5.0 schema: the published FIX50SP2.xml through zkc-import
#   ../schema/FIXT11.xml      its transport schema: the published FIXT11.xml through zkc-import
#   FIX44.xml, FIX50SP2.xml, FIXT11.xml
#                             the published dictionaries, from <shared dir>/schemas
#   FIX41.xml                 tests/import/fix40.xml, a FIX 4.0 dictionary: like FIX 4.1's,
#                             it needs zkc-import (TIME, DATE and a CHAR MsgType)
#   OrchestraFIX44.xml, FIXTSession.xml and the other files of <shared dir>/orchestra
#   repository/               <shared dir>/repository, the FIX Repository
#   ../shared/                <shared dir>
# Without <shared dir>, a command that fails and names one of its files is
# skipped, not failed.
set -euo pipefail

what=$1 src=$2 work=$3 zkc=$(realpath "$4") zkc_import=$(realpath "$5") shared=$6

# Lines of the examples that are no command to run here (bash patterns), each
# with the reason.
not_commands=(
   'zkc \[options\] <input xml schema>'    # README: the synopsis of zkc
   'zkc-import \[-o OUTPUT\] \[-q\] INPUT' # README: the synopsis of zkc-import
   'tools/test.sh*'                        # Quick start: .ci/run runs it, with these tests among the rest
   'tools/example.sh*'                     # Quick start: a Release build of the project
   'ZKC_SANITIZE=1 tools/test.sh*'         # Quick start: .ci/run runs it
   'cmake -S . -B build*'                  # Using zkc from CMake: zkc's own build; the tests' build is one
   'cmake --install build*'                # the consumer tests install this build the same way
   'cd build && cpack -G DEB*'             # install.deb_package makes the package of this build the same way
   'bench/run*'                            # Benchmark: ten minutes of measuring
   'fuzz/run*'                             # Fuzzing: .ci/run runs it
   'zkc_generate(*'                        # man pages: a CMake call, not a shell command (the consumer tests use it)
)

die() { echo "run_examples: $*" >&2; exit 1; }

# The blocks of commands, each ending with a line "--end--"; a command may go
# on over several lines (each but its last ending in a backslash).
blocks_of_readme() {
   awk '/^```sh$/ { inside = 1; next }
        /^```/ { if (inside) print "--end--"; inside = 0; next }
        inside' "$src/README.md"
}

blocks_of_usage() {
   # the screen ends with the examples, after the line "e.g."
   { "$zkc" -h 2>&1 || true; } | sed -n '/^e\.g\.$/,$p' | sed -e '1d' -e 's/^ *//'
   echo "--end--"
}

# The .EX blocks of the EXAMPLES section, their roff escapes read as a reader sees them.
blocks_of_man_page() {
   awk '/^\.SH / { examples = ($2 == "EXAMPLES") }
        examples && /^\.EX/ { inside = 1; next }
        examples && /^\.EE/ { if (inside) print "--end--"; inside = 0; next }
        inside' "$1" |
      sed -e 's/\\-/-/g' -e "s/\\\\(aq/'/g" -e 's/\\(dq/"/g' -e 's/\\&//g' -e 's/\\e/\\/g'
}

is_a_command() {
   local line=$1 pattern
   for pattern in "${not_commands[@]}"; do
      # shellcheck disable=SC2053 # the patterns are patterns
      [[ $line == $pattern ]] && return 1
   done
   return 0
}

# The FIX 5.0 schema and its transport schema that stand for dorir.xml and
# ../schema/FIXT11.xml, made once.
fix50_schema= fix50_transport=
prepare_fix50() {
   [ -n "$fix50_schema" ] && return 0
   [ -f "$shared/schemas/FIX50SP2.xml" ] && [ -f "$shared/schemas/FIXT11.xml" ] || return 1
   mkdir -p "$work/fix50"
   "$zkc_import" -q -o "$work/fix50/FIX50SP2z.xml" "$shared/schemas/FIX50SP2.xml" 2>/dev/null
   "$zkc_import" -q -o "$work/fix50/FIXT11z.xml" "$shared/schemas/FIXT11.xml" 2>/dev/null
   fix50_schema=$work/fix50/FIX50SP2z.xml fix50_transport=$work/fix50/FIXT11z.xml
}

# A scratch folder <case>/work with the files the examples name.
make_scratch() {
   local case=$1 f
   rm -rf "$case" && mkdir -p "$case/work" "$case/schema" "$case/bin"
   ln -s "$zkc" "$case/bin/zkc"
   ln -s "$zkc_import" "$case/bin/zkc-import"
   cp "$src/examples/dorir.xml" "$case/work/dorir.xml"
   cp "$src/tests/import/fix40.xml" "$case/work/FIX41.xml"
   if [ -d "$shared" ]; then
      ln -s "$shared" "$case/shared"
      for f in "$shared"/schemas/*.xml "$shared"/orchestra/*.xml; do
         [ -f "$f" ] && ln -s "$f" "$case/work/$(basename "$f")"
      done
      [ -d "$shared/repository" ] && ln -s "$shared/repository" "$case/work/repository"
   fi
   return 0
}

# dorir.xml for <command>: the FIX 5.0 schema beside ../schema/FIXT11.xml, else the example schema.
choose_dorir() {
   local case=$1 command=$2
   rm -f "$case/work/dorir.xml"
   if [[ $command == *'../schema/FIXT11.xml'* ]] && prepare_fix50; then
      cp "$fix50_schema" "$case/work/dorir.xml"
      cp "$fix50_transport" "$case/schema/FIXT11.xml"
   else
      cp "$src/examples/dorir.xml" "$case/work/dorir.xml"
   fi
}

needs_shared() {
   [[ $1 == *FIX44.xml* || $1 == *FIX50SP2.xml* || $1 == *FIXT11* || $1 == *repository* ||
      $1 == *../shared* || $1 == *Orchestra* || $1 == *FIXTSession* ]]
}

ran=0 skipped=0 failed=0 block=0
run_command() {
   local case=$1 command=$2 status=0
   choose_dorir "$case" "$command"
   ran=$((ran + 1))
   (cd "$case/work" && PATH="$case/bin:$PATH" bash -c "$command") </dev/null >"$case/command$ran.log" 2>&1 ||
      status=$?
   if [ $status -eq 0 ]; then
      echo "ok: $command"
   elif [ ! -d "$shared/schemas" ] && needs_shared "$command"; then
      echo "skipped (no $shared/schemas): $command"
      skipped=$((skipped + 1))
   else
      echo "FAILED (status $status): $command" >&2
      sed 's/^/   | /' "$case/command$ran.log" | tail -20 >&2
      failed=$((failed + 1))
   fi
}

case $what in
   readme) source_of_blocks() { blocks_of_readme; } ;;
   usage) source_of_blocks() { blocks_of_usage; } ;;
   *.1) source_of_blocks() { blocks_of_man_page "$src/$what"; } ;;
   *) die "no examples of '$what'" ;;
esac

mkdir -p "$work"
case= command= commands=0
while IFS= read -r line; do
   if [ "$line" = "--end--" ]; then
      case=
      continue
   fi
   if [ -z "$case" ]; then
      block=$((block + 1))
      case=$work/block$block
      make_scratch "$case"
   fi
   command+=$line
   if [[ $line == *\\ ]]; then
      command+=$'\n'
      continue
   fi
   if [ -n "${command//[[:space:]]/}" ] && is_a_command "$command"; then
      commands=$((commands + 1))
      run_command "$case" "$command"
   fi
   command=
done < <(source_of_blocks)

[ $commands -gt 0 ] || die "no example commands found in $what"
echo "run_examples: $what: $((ran - skipped - failed)) of $ran commands ran as written, $skipped skipped, $failed failed"
[ $failed -eq 0 ] || exit 1
[ $skipped -lt $ran ] || exit 77
