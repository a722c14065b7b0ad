#!/usr/bin/env bash
# The Debian package of a build, made as a packager makes it (cpack -G DEB in
# the build folder's configuration) and read without installing it: its file
# list, its control fields (the dependencies come from the programs' shared
# libraries), and its zkc run from a folder it is unpacked into.
#
#   check_package.sh <build dir> <work dir> <version> [with-import]
set -euo pipefail

build=$1 work=$2 version=$3 with_import=${4:-}
die() { echo "check_package: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
   { cat "$work/cpack.log"; die "cpack failed"; }
deb=$work/zkc_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$work"; die "no $(basename "$deb")"; }

dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' | sort >"$work/files"
expected=(./usr/bin/zkc ./usr/share/man/man1/zkc.1.gz
          ./usr/share/doc/zkc/copyright ./usr/share/doc/zkc/changelog.gz ./usr/share/lintian/overrides/zkc
          ./usr/lib/cmake/zkc/zkcConfig.cmake ./usr/lib/cmake/zkc/zkcConfigVersion.cmake
          ./usr/lib/cmake/zkc/zkcTargets.cmake ./usr/lib/cmake/zkc/zkc_generate.cmake
          ./usr/lib/cmake/zkc/zkc_validator_main.cmake
          ./usr/lib/cmake/zkc/options.def ./usr/lib/cmake/zkc/output_names.def
          ./usr/lib/libzkc_runtime.a ./usr/include/zkc/zelk/message.hpp ./usr/include/zkc/zelk/zkconfig.h)
[ "$with_import" = with-import ] && expected+=(./usr/bin/zkc-import ./usr/share/man/man1/zkc-import.1.gz)
for f in "${expected[@]}"; do
   grep -qxF "$f" "$work/files" || die "no $f in the package"
done
# besides those, only the per-configuration file of the imported targets and the runtime's other headers
unexpected=$(grep -vxF "$(printf '%s\n' "${expected[@]}")" "$work/files" |
             grep -vE '^\./usr/lib/cmake/zkc/zkcTargets-[a-z]+\.cmake$|^\./usr/include/zkc/zelk/[a-z]+\.hpp$' || true)
[ -z "$unexpected" ] || die "unexpected files in the package:"$'\n'"$unexpected"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = zkc ] || die "package name '$(field Package)'"
[ "$(field Version)" = "$version" ] || die "version '$(field Version)', the project's is $version"
depends=$(field Depends)
for library in 'libexpat1' 'libpocofoundation[0-9]+'; do
   grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || die "Depends lacks $library: $depends"
done
info=$(dpkg-deb --info "$deb")
grep -q '^ Description: ' <<<"$info" || die "no description"

# unpacked into the work folder, nowhere else, its zkc runs and says its version
dpkg-deb -x "$deb" "$work/root"
said=$("$work/root/usr/bin/zkc" --version) || die "the packaged zkc does not run"
grep -q "^zkc for zkc $version " <<<"$said" || die "the packaged zkc says: $said"
# the changelog's newest entry is this version; the man pages read back
first=$(gzip -dc "$work/root/usr/share/doc/zkc/changelog.gz" | head -1)
[ "$first" = "zkc ($version) unstable; urgency=medium" ] || die "the changelog begins: $first"
gzip -dc "$work/root/usr/share/man/man1/zkc.1.gz" | grep -q '^\.TH ZKC 1' || die "zkc.1.gz is no man page"
echo "check_package: $(basename "$deb"): $(wc -l <"$work/files") files; Depends: $depends"
