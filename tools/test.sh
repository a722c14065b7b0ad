#!/usr/bin/env bash
# Builds zkc and every test, then runs them all.
# ZKC_SANITIZE=1 builds and runs them under AddressSanitizer and UndefinedBehaviorSanitizer;
# ZKC_WERROR=1 makes every compiler warning an error (CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
zkc_need_deps tests

werror=OFF
[ "${ZKC_WERROR:-0}" = 1 ] && werror=ON
if [ "${ZKC_SANITIZE:-0}" = 1 ]; then
   dir=build/sanitize
   cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DZKC_SANITIZE=ON -DZKC_WERROR=$werror >/dev/null
   export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
   export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
   # the compile checks build generated code with the system compiler: they
   # show nothing more under the sanitizers
   skip=(-LE compile)
else
   dir=build/test
   cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZKC_WERROR=$werror >/dev/null
   skip=()
fi
cmake --build "$dir" -j "$(zkc_jobs)"
ctest --test-dir "$dir" -j "$(zkc_jobs)" --output-on-failure "${skip[@]}"
