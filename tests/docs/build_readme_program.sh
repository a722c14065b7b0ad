#!/usr/bin/env bash
# The program of README's "Using the generated code" (its C++ block), built as
# the README says with the example schema's sources (zkc -c client) and zkc's
# runtime, and run; then two FIX 5.0 schemas in one program, each with its own
# namespace and prefix as the README advises, built and linked together.
#
#   build_readme_program.sh <source dir> <work dir> <zkc> <runtime library>
# CXX names the compiler (default c++).
set -euo pipefail

src=$1 work=$2 zkc=$3 runtime=$4
cxx=${CXX:-c++}
include=$src/runtime/include
die() { echo "build_readme_program: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work/readme" "$work/two"
cd "$work/readme"
awk '/^## Using the generated code$/ { section = 1; next }
     /^## / { section = 0 }
     section && /^```cpp$/ { inside = 1; next }
     inside && /^```$/ { exit }
     inside' "$src/README.md" >main.cpp
[ -s main.cpp ] || die "no C++ block in README's 'Using the generated code'"
"$zkc" -c client "$src/examples/dorir.xml" >zkc.log 2>&1 || { cat zkc.log; die "zkc failed"; }
"$cxx" -std=c++17 -I"$include" main.cpp Dorir_types.cpp Dorir_traits.cpp Dorir_classes.cpp "$runtime" -o program ||
   die "README's program does not build"
./program || die "README's program ended with status $?"

# two FIX 5.0 schemas, each with -n and -p of its own, in one program
cd "$work/two"
fixt=$src/tests/consumer/project/fixt
"$zkc" -p Venue -n VENUE -x "$fixt/transport.xml" "$fixt/application.xml" >venue.log 2>&1 ||
   { cat venue.log; die "zkc failed on the first schema"; }
"$zkc" -p Drop -n DROP -x "$fixt/transport.xml" "$fixt/application.xml" >drop.log 2>&1 ||
   { cat drop.log; die "zkc failed on the second schema"; }
cat >main.cpp <<'CPP'
// clang-format off
#include <zelk/field.hpp>
#include <zelk/message.hpp>

#include "Venue_types.hpp"
#include "Venue_router.hpp"
#include "Venue_classes.hpp"
#include "Drop_types.hpp"
#include "Drop_router.hpp"
#include "Drop_classes.hpp"
// clang-format on

int main()
{
   const ZELK::VENUE::NewOrderSingle venue;
   const ZELK::DROP::NewOrderSingle drop;
   return &ZELK::VENUE_ctx() != &ZELK::DROP_ctx() && !venue.is_admin() && !drop.is_admin() ? 0 : 1;
}
CPP
"$cxx" -std=c++17 -I"$include" main.cpp Venue_*.cpp Drop_*.cpp "$runtime" -o program ||
   die "the two schemas do not build together"
./program || die "the program of two schemas ended with status $?"
echo "build_readme_program: README's program built and ran; two schemas with their own -n and -p built into one"
