#!/usr/bin/env bash
# The consumer project (tests/consumer/project) configured, built and run as a
# user of zkc would, each case in a folder of its own.
#
#   consumer_case.sh install <zkc build dir> <prefix>
#       cmake --install of zkc's build into <prefix> (made afresh)
#   consumer_case.sh installed <generator> <case dir> <prefix>
#       against the zkc installed in <prefix>: build and run, zkc printing nothing; a schema
#       touched but not changed runs zkc once and recompiles nothing; an edit of the
#       schema and of the transport schema regenerates and rebuilds; a broken schema fails the build with zkc's
#       located message and leaves the program as it was; repaired, it builds; another
#       MESSAGES list imports and generates again
#   consumer_case.sh outputs <generator> <case dir> <prefix>
#       the outputs project: the files zkc_generate() declares are the files zkc writes;
#       built with SOURCE_DATE_EPOCH, they carry its time
#   consumer_case.sh subdirectory <generator> <case dir> <zkc source dir>
#       with zkc's source tree added to the project: build and run; its install
#       holds nothing of zkc's
#   consumer_case.sh fetched <generator> <case dir> <zkc source dir>
#       with zkc's source tree added through FetchContent: the per-message program
#       built and run
#   consumer_case.sh exported <generator> <case dir> <prefix> [per_message]
#       a library on generated code (exported/library) built with -Werror, its
#       validator run, installed with its exported target and the generated
#       headers; a second project (exported/user) finds it, builds with -Werror
#       and runs; with per_message, the library's code in the per-message layout
#   consumer_case.sh clash <case> <dir> <zkc> <zkc_generate.cmake> [<expected error>]
#       the clash/ project configured for <case>: fails with the error given
#       (blanks and line breaks aside), or succeeds when none is given
#
# CXX names the compiler (default: CMake's choice).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
project=$here/project
schema_source=$here/../../examples/dorir.xml
transport_source=$project/fixt/transport.xml
# the Repository version built through zkc-import, from beside the project
repository=${ZKC_SHARED_REPOSITORY:-$here/../../../shared/repository}/FIX.4.4
[ -d "$repository/Base" ] || { echo "skipped: the Repository program, $repository is absent"; repository=; }
jobs=2

die() { echo "consumer_case: $*" >&2; exit 1; }

install() {
   local build=$1 prefix=$2
   rm -rf "$prefix"
   cmake --install "$build" --prefix "$prefix"
   for f in bin/zkc lib/cmake/zkc/zkcConfig.cmake lib/cmake/zkc/zkcConfigVersion.cmake lib/libzkc_runtime.a \
            include/zkc/zelk/message.hpp; do
      [ -e "$prefix/$f" ] || die "no $f installed"
   done
}

configure() {
   local generator=$1 dir=$2; shift 2
   rm -rf "$dir/build"
   cmake -S "$project" -B "$dir/build" -G "$generator" ${CXX:+-DCMAKE_CXX_COMPILER="$CXX"} \
         -DCONSUMER_REPOSITORY="$repository" "$@"
}

build() {
   local dir=$1
   cmake --build "$dir/build" -j "$jobs" 2>&1 | tee "$dir/build.log"
   return "${PIPESTATUS[0]}"
}

# Every program of the project, each printing its message count; the session's
# validator on the order the session program writes.
run_all() {
   local dir=$1
   "$dir/build/session" | tee "$dir/session.out"
   "$dir/build/session" --order | "$dir/build/session_validator" | grep -x 'ok D'
   "$dir/build/per_message" | tee "$dir/per_message.out"
   [ "$(messages_of "$dir/per_message.out")" -eq "$(messages_of "$dir/session.out")" ] ||
      die "the per-message layout counts other messages than the seven files"
   "$dir/build/imported_dictionary" | grep -x 'FIX4000: [1-9][0-9]* messages'
   "$dir/build/imported_messages" | grep -x "Cut40: ${cut_messages:-2} messages"
   [ -z "$repository" ] || "$dir/build/imported_repository" | grep -x 'Repo44: [1-9][0-9]* messages'
   "$dir/build/transported" | tee "$dir/transported.out"
}

messages_of() { sed -n 's/^[A-Za-z0-9]*: \([0-9]*\) messages$/\1/p' "$1"; }

installed() {
   local generator=$1 dir=$2 prefix=$3
   local schema=$dir/schema/dorir.xml transport=$dir/schema/transport.xml
   rm -rf "$dir" && mkdir -p "$dir/schema"
   cp "$schema_source" "$schema"
   cp "$transport_source" "$transport"
   configure "$generator" "$dir" -DCMAKE_PREFIX_PATH="$prefix" -DCONSUMER_SCHEMA="$schema" \
             -DCONSUMER_TRANSPORT="$transport"
   build "$dir" || die "the first build failed"
   run_all "$dir"
   local before transported
   before=$(messages_of "$dir/session.out")
   transported=$(messages_of "$dir/transported.out")
   [ -n "$before" ] && [ -n "$transported" ] || die "no message count from the programs"
   grep -q "zkc: Dorir sources of dorir.xml for session" "$dir/build.log" || die "zkc did not run"
   # zkc and zkc-import are quiet in a build without errors or warnings (-q)
   if grep -E '^(expanding|compiling) ' "$dir/build.log"; then die "zkc printed its progress in the build"; fi
   if grep -E '^[0-9]+ changes?$|: note: ' "$dir/build.log"; then die "zkc-import printed its changes in the build"; fi

   # nothing changed: nothing is generated again
   build "$dir" >/dev/null
   ! grep -q "zkc: " "$dir/build.log" || die "zkc ran again with nothing changed"

   # the schema touched, its text the same: zkc runs and leaves every output as it was (-z),
   # so that nothing is compiled again
   sleep 1
   touch "$schema" "$transport"
   build "$dir" >/dev/null
   grep -q "zkc: Dorir sources of dorir.xml for session" "$dir/build.log" || die "touching the schema ran no zkc"
   if grep 'Building CXX object' "$dir/build.log"; then die "touching the schemas recompiled the files above"; fi
   [ -z "$(find "$dir/build/zkc" -name '*.old')" ] || die "touching the schema replaced outputs"
   # once: the outputs it kept are older than the schema, the command's stamp is not
   build "$dir" >/dev/null
   ! grep -q "zkc: " "$dir/build.log" || die "zkc ran again after the touch"

   # one more message in the schema and in the transport schema: the next build
   # regenerates both, the programs count them
   sleep 1 # a new modification time even on file systems that keep whole seconds
   sed -i -e "s|<messages>|<messages>\n    <message name='News' msgtype='B' msgcat='app'><field name='Text' required='Y'/></message>|" \
          -e "s|<value enum='0' description='HEARTBEAT'/>|&\n      <value enum='B' description='NEWS'/>|" "$schema"
   sed -i "s|<messages>|<messages>\n    <message name='Logout' msgtype='5' msgcat='admin'></message>|" "$transport"
   build "$dir" || die "the build after the schema edit failed"
   grep -q "zkc: Dorir sources of dorir.xml for session" "$dir/build.log" || die "the edit did not regenerate"
   grep -q '^class News : public Message$' "$dir/build/zkc/session/Dorir_classes.hpp" || die "no News class generated"
   grep -q '^class News : public Message$' "$dir/build/zkc/per_message/Pm_msg_News.hpp" || die "no News header generated"
   run_all "$dir"
   [ "$(messages_of "$dir/session.out")" -eq $((before + 1)) ] || die "the session program does not count the new message"
   [ "$(messages_of "$dir/transported.out")" -eq $((transported + 1)) ] ||
      die "the FIX 5.0 program does not count the transport schema's new message"

   # a broken schema: the build fails and shows where
   sleep 1
   sed -i "s|<field name='Text' required='Y'/></message>|<field name='NoSuchField' required='Y'/></message>|" "$schema"
   if build "$dir" >/dev/null; then die "the build with a broken schema succeeded"; fi
   # on a line of its own, the schema named by its absolute path, as an IDE's matcher wants it
   grep -E "^$schema:[0-9]+: error: " "$dir/build.log" || die "no located error with the schema's path in the build output"
   grep -q '^class News : public Message$' "$dir/build/zkc/session/Dorir_classes.hpp" ||
      die "the failed run replaced the generated files"

   # repaired: the next build regenerates and succeeds
   sleep 1
   cp "$schema_source" "$schema"
   build "$dir" || die "the build after the repair failed"
   run_all "$dir"
   [ "$(messages_of "$dir/session.out")" -eq "$before" ] || die "the repaired schema's messages are not the original ones"
   [ ! -e "$dir/build/zkc/per_message/Pm_msg_News.hpp" ] || die "the header of a message that left the schema stays"
   # the set changed again: the next build may configure again, and then compiles nothing; the
   # one after it does nothing, with either generator (zkc's step makes a stamp)
   build "$dir" >/dev/null
   if grep 'Building CXX object' "$dir/build.log"; then die "the build after the repair compiled the files above"; fi
   build "$dir" >/dev/null
   if grep "zkc: \|Re-running CMake\|Generating\|Building" "$dir/build.log"; then
      die "a build with nothing changed did the above"
   fi

   # another list of messages: the next build imports and generates again, without News
   cmake -DCONSUMER_MESSAGES=Heartbeat "$dir/build" >/dev/null
   build "$dir" || die "the build after the list change failed"
   grep -q "zkc-import: .*fix40z.xml for imported_messages" "$dir/build.log" || die "the list change did not import again"
   cut_messages=1 run_all "$dir"
   echo "consumer_case: $generator: built, regenerated on edit, failed on the broken schema, repaired, cut again"
}

outputs() {
   local generator=$1 dir=$2 prefix=$3
   rm -rf "$dir" && mkdir -p "$dir"
   cmake -S "$here/outputs" -B "$dir/build" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix"
   # the build's SOURCE_DATE_EPOCH reaches zkc: the files' creation time is that one
   SOURCE_DATE_EPOCH=1735689600 cmake --build "$dir/build" -j "$jobs" >"$dir/build.log" 2>&1 ||
      { cat "$dir/build.log"; die "the build failed"; }
   grep -q '^// \*\*\* zkc generated file: DO NOT EDIT! Created: 2025-01-01 00:00:00 \*\*\*$' \
      "$dir/build/cases/plain/Dorir_types.cpp" || die "the build's SOURCE_DATE_EPOCH did not reach zkc"
   local cases=0 expected
   for expected in "$dir"/build/cases/*.expected; do
      local name written
      name=$(basename "$expected" .expected)
      written=$(cd "$dir/build/cases/$name" && ls -A | sort)
      if [ "$written" != "$(cat "$expected")" ]; then
         echo "declared: $(tr '\n' ' ' <"$expected")" >&2
         echo "written:  $(tr '\n' ' ' <<<"$written")" >&2
         die "case $name: zkc_generate() declares other files than zkc writes"
      fi
      cases=$((cases + 1))
   done
   [ $cases -gt 0 ] || die "no cases"
   cmake --build "$dir/build" -j "$jobs" >"$dir/build.log" 2>&1
   ! grep -q "zkc: " "$dir/build.log" || die "a second build ran zkc again"
   echo "consumer_case: $generator: $cases cases, each writing exactly the files it declares"
}

subdirectory() {
   local generator=$1 dir=$2 source=$3
   rm -rf "$dir" && mkdir -p "$dir"
   configure "$generator" "$dir" -DZKC_SOURCE_TREE="$source"
   [ ! -e "$dir/build/zkc/tests" ] || die "zkc's tests are part of the project"
   build "$dir" || die "the build failed"
   run_all "$dir"
   # an embedded zkc installs nothing unless the project asks (ZKC_INSTALL)
   cmake --install "$dir/build" --prefix "$dir/prefix" >"$dir/install.log"
   local installed
   installed=$(cd "$dir" && find prefix -type f 2>/dev/null || true)
   [ -z "$installed" ] || die "the project's install holds zkc's files:"$'\n'"$installed"
   echo "consumer_case: $generator: zkc built inside the project, its outputs built and run, nothing installed"
}

# zkc's source tree through FetchContent: the per-message program built and run
fetched() {
   local generator=$1 dir=$2 source=$3
   rm -rf "$dir" && mkdir -p "$dir"
   configure "$generator" "$dir" -DZKC_FETCH_SOURCE="$source"
   cmake --build "$dir/build" -j "$jobs" --target per_message >"$dir/build.log" 2>&1 ||
      { cat "$dir/build.log"; die "the build failed"; }
   "$dir/build/per_message" | grep -x 'Pm: [1-9][0-9]* messages' || die "the per-message program counts no messages"
   echo "consumer_case: $generator: zkc through FetchContent, the per-message program built and run"
}

exported() {
   local generator=$1 dir=$2 prefix=$3 layout=${4:-}
   rm -rf "$dir" && mkdir -p "$dir"
   local compiler=(${CXX:+-DCMAKE_CXX_COMPILER="$CXX"}) per_message=OFF
   [ "$layout" != per_message ] || per_message=ON
   cmake -S "$here/exported/library" -B "$dir/library" -G "$generator" "${compiler[@]}" -DCMAKE_PREFIX_PATH="$prefix" \
         -DFIXLIB_PER_MESSAGE=$per_message || die "the library's configuration failed"
   cmake --build "$dir/library" -j "$jobs" || die "the library's build failed"
   cmake --install "$dir/library" --prefix "$dir/installed" || die "the library's install failed"
   [ -f "$dir/installed/include/fixlib/Dorir_classes.hpp" ] || die "the generated headers are not installed"
   # the validator built on the library: a verdict on a message whose BodyLength is wrong
   local verdict
   verdict=$(printf '8=FIX.4.4|9=4|35=0|10=000|\n' | "$dir/library/fixlib_check") && die "the validator took a wrong BodyLength"
   grep -q '^reject 5 9 ' <<<"$verdict" || die "the library's validator says: $verdict"
   local installed_headers generated_headers
   installed_headers=$(cd "$dir/installed/include/fixlib" && ls | grep -v '^fixlib.hpp$')
   generated_headers=$(cd "$dir/library/generated" && ls | grep '[.]hpp$')
   [ "$installed_headers" = "$generated_headers" ] ||
      die "installed other headers than generated:"$'\n'"$installed_headers"$'\n'"---"$'\n'"$generated_headers"
   ! grep -rqF "$dir/library" "$dir/installed/lib/cmake" || die "the exported package names the library's build folder"
   cmake -S "$here/exported/user" -B "$dir/user" -G "$generator" "${compiler[@]}" \
         -DCMAKE_PREFIX_PATH="$dir/installed;$prefix" ||
      die "the user's configuration failed"
   cmake --build "$dir/user" -j "$jobs" || die "the user's build failed"
   "$dir/user/user" | tee "$dir/user.out"
   grep -Eq '^user: [1-9][0-9]* messages, Heartbeat admin$' "$dir/user.out" || die "the user program says otherwise"
   echo "consumer_case: $generator: a library on generated code exported, used by another project, all with -Werror"
}

clash() {
   local name=$1 dir=$2 zkc=$3 module=$4 expected=${5:-}
   rm -rf "$dir" && mkdir -p "$dir"
   local status=0
   cmake -S "$here/clash" -B "$dir/build" -DCLASH_CASE="$name" -DZKC_PROGRAM="$zkc" \
         -DZKC_GENERATE_MODULE="$module" >"$dir/cmake.log" 2>&1 || status=$?
   if [ -z "$expected" ]; then
      [ $status -eq 0 ] || { cat "$dir/cmake.log"; die "case $name: the configuration failed"; }
      echo "consumer_case: clash $name: configured"
      return
   fi
   [ $status -ne 0 ] || die "case $name: configured without the error '$expected'"
   # CMake wraps a long message: compare with the blanks and line breaks collapsed
   local said
   said=$(tr -s ' \n' '  ' <"$dir/cmake.log")
   grep -qF -- "$expected" <<<"$said" || { cat "$dir/cmake.log"; die "case $name: no error '$expected'"; }
   ! grep -q 'at most one rule' <<<"$said" || die "case $name: CMake's own error came first"
   echo "consumer_case: clash $name: $expected"
}

command=${1:-}
[ $# -gt 0 ] && shift
case $command in
   install) install "$@" ;;
   installed) installed "$@" ;;
   outputs) outputs "$@" ;;
   subdirectory) subdirectory "$@" ;;
   fetched) fetched "$@" ;;
   exported) exported "$@" ;;
   clash) clash "$@" ;;
   *) die "unknown command '$command'" ;;
esac
