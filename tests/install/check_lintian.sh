#!/usr/bin/env bash
# lintian on the Debian package that check_package.sh made: no error, no
# warning, no pedantic tag, and no hardening tag of any level (the overrides
# the package carries are honoured). Skipped when lintian is not installed.
#
#   check_lintian.sh <package work dir> <version>
set -euo pipefail

work=$1 version=$2
command -v lintian >/dev/null 2>&1 || { echo "skipped: lintian is not installed (tools/deps.sh installs it)"; exit 77; }
deb=$work/zkc_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "check_lintian: no $deb (install.deb_package makes it)" >&2; exit 1; }

# every tag that lintian shows, overridden ones left out
tags=$(lintian --info --pedantic --display-experimental --fail-on none "$deb" 2>&1 | grep -v 'running with root privileges' || true)
[ -z "$tags" ] || echo "$tags"
bad=$(grep -E '^(E|W|P): |hardening' <<<"$tags" || true)
if [ -n "$bad" ]; then
   echo "check_lintian: $(basename "$deb"): $(wc -l <<<"$bad") tags to mend:" >&2
   echo "$bad" >&2
   exit 1
fi
echo "check_lintian: $(basename "$deb"): no error, warning, pedantic or hardening tag ($(lintian --version))"
