#!/usr/bin/env bash
# A man page against its program's usage screen: every option the screen lists
# is described on the page (a paragraph tagged with the letter, and the long
# name where the screen gives one), and groff reads the page without a warning.
#
#   check_man_page.sh <page.1> <program>
set -euo pipefail

page=$1 program=$2
die() { echo "check_man_page: $(basename "$page"): $*" >&2; exit 1; }

warnings=$(groff -man -ww -z "$page" 2>&1) || die "groff failed: $warnings"
[ -z "$warnings" ] || die "groff warnings:"$'\n'"$warnings"

# The page as a reader sees it: plain text, no bold or underline.
text=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null)
# The screen, to the standard error; some programs end -h with status 0, none with more.
usage=$("$program" -h 2>&1 || true)

options=$(sed -nE 's/^ +-([A-Za-z])(, ?--([a-z-]+))?( .*)?$/\1 \3/p' <<<"$usage")
[ -n "$options" ] || die "no options found in the usage screen of $program"
missing=0 count=0
while read -r letter long; do
   count=$((count + 1))
   if ! grep -Eq -- "^ {7}-$letter([ ,]|$)" <<<"$text"; then
      echo "missing: no paragraph for -$letter" >&2
      missing=$((missing + 1))
   fi
   if [ -n "$long" ] && ! grep -Fq -- "--$long" <<<"$text"; then
      echo "missing: --$long (of -$letter)" >&2
      missing=$((missing + 1))
   fi
done <<<"$options"
[ $missing -eq 0 ] || die "$missing options of the usage screen are not on the page"
echo "check_man_page: $(basename "$page"): all $count options of the usage screen described, no groff warning"
