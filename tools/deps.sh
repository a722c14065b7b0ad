# Sourced by the other scripts: makes sure the build needs are installed.
# Usage: zkc_need_deps [tests|fuzz|tidy]
# As root, whatever is missing is installed with apt-get; otherwise the
# apt-get line to run is printed and the script stops.

zkc_need_deps() {
   local missing=()
   command -v g++ >/dev/null 2>&1 || missing+=(g++)
   command -v make >/dev/null 2>&1 || missing+=(make)
   command -v cmake >/dev/null 2>&1 || missing+=(cmake)
   [ -f /usr/include/expat.h ] || missing+=(libexpat1-dev)
   [ -f /usr/include/Poco/RegularExpression.h ] || missing+=(libpoco-dev)
   if [ "${1:-}" = tests ]; then
      [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
      # a consumer project built with Ninja; the man pages read by groff; the
      # Debian package's dependencies found by dpkg-shlibdeps (which needs file)
      command -v ninja >/dev/null 2>&1 || missing+=(ninja-build)
      command -v groff >/dev/null 2>&1 || missing+=(groff-base)
      command -v dpkg-shlibdeps >/dev/null 2>&1 || missing+=(dpkg-dev)
      command -v file >/dev/null 2>&1 || missing+=(file)
      command -v python3 >/dev/null 2>&1 || missing+=(python3) # the random schemas
      # the yardstick engine of the runtime benchmark, whose harness a test builds
      [ -f /usr/include/quickfix/DataDictionary.h ] || missing+=(libquickfix-dev)
      # the package read by lintian; the tree's format checked by clang-format
      # (Debian 12's is version 14, the one .clang-format is written for)
      command -v lintian >/dev/null 2>&1 || missing+=(lintian)
      command -v clang-format >/dev/null 2>&1 || missing+=(clang-format)
   fi
   if [ "${1:-}" = tidy ]; then
      # clang-tidy and its parallel runner, which read the build's compile commands
      command -v run-clang-tidy >/dev/null 2>&1 || missing+=(clang-tidy)
   fi
   if [ "${1:-}" = fuzz ]; then
      # clang with its libFuzzer and sanitizer runtimes
      command -v clang++ >/dev/null 2>&1 || missing+=(clang)
      compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null ||
         missing+=(libclang-rt-dev)
   fi
   [ ${#missing[@]} -eq 0 ] && return 0
   if [ "$(id -u)" -eq 0 ]; then
      echo "installing: ${missing[*]}"
      export DEBIAN_FRONTEND=noninteractive
      apt-get update -qq && apt-get install -y -qq "${missing[@]}" >/dev/null || {
         echo "apt-get could not install: ${missing[*]}" >&2
         exit 1
      }
   else
      echo "zkc needs these packages; install them with:" >&2
      echo "   sudo apt-get install -y ${missing[*]}" >&2
      exit 1
   fi
}

zkc_jobs() {
   local n
   n=$(nproc 2>/dev/null || echo 2)
   echo "$n"
}
