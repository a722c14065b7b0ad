#!/usr/bin/env bash
# Builds zkc and compiles the example schema into build/example/.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
zkc_need_deps

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZKC_TESTS=OFF >/dev/null
cmake --build build/release -j "$(zkc_jobs)" --target zkc >/dev/null

out=build/example
mkdir -p "$out"
echo "zkc -V -c server -o $out examples/dorir.xml"
build/release/zkc -V -c server -o "$out" examples/dorir.xml
echo
echo "generated in $out:"
for f in "$out"/Dorir_*.?pp; do
   printf '   %-24s %8d bytes\n' "$(basename "$f")" "$(wc -c <"$f")"
done
