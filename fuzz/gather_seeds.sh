#!/usr/bin/env bash
# Gathers the seed corpora of the fuzz targets from the project's own schemas:
# the examples, the XML files of the tests and the XML texts written inline in the
# test sources (raw string literals), and the -F texts the tests and the usage
# screen use. The published dictionaries beside the project are no seeds of zkc.
# The import seeds are every schema file among the run seeds as a dictionary file,
# and small whole cuts of the published dictionaries, Repository versions and
# Orchestra files beside the project (fuzz/import_seeds.py, where they and python3 are).
# The runtime seeds are messages of the schema the runtime target's classes were
# generated from (fuzz/runtime_seeds.py, where python3 is): valid ones of every type,
# with groups, and broken ones.
# Usage: fuzz/gather_seeds.sh <seed folder> [zkc [schema]]
#   (makes xml/, run/, custom_fields/, import/ and runtime/ in it)
# Given a zkc binary, the run seeds also get the flattened form of each schema
# (its first pass file, marked to be run with -s); given a schema, the runtime
# seeds are its messages.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
zkc="${2:-}"
runtime_schema="${3:-}"
rm -rf "$out"
mkdir -p "$out/xml" "$out/run" "$out/custom_fields" "$out/import" "$out/runtime"

n=0
add() { # folder, file with the seed
   n=$((n + 1))
   cp "$2" "$1/seed_$(printf %04d "$n")"
}

# XML files of the examples and the tests
while IFS= read -r file; do
   add "$out/xml" "$file"
   add "$out/run" "$file"
done < <(find "$root/examples" "$root/tests" -name '*.xml' -type f | sort)

# inline schemas: every raw string literal of the test sources that holds an element
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
find "$root/tests" \( -name '*.cpp' -o -name '*.hpp' \) -type f | sort | while IFS= read -r src; do
   awk -v dir="$tmp" -v base="$(basename "$src")" '
      function flush() { if (text ~ /</) { f = sprintf("%s/%s.%03d", dir, base, ++k); printf "%s", text > f; close(f) } }
      {
         line = $0 "\n"
         while (line != "") {
            if (!inside) {
               at = index(line, "R\"(")
               if (!at) break
               line = substr(line, at + 3); inside = 1; text = ""
            } else {
               at = index(line, ")\"")
               if (!at) { text = text line; break }
               text = text substr(line, 1, at - 1); flush()
               line = substr(line, at + 2); inside = 0
            }
         }
      }' "$src"
done
for file in "$tmp"/*; do
   [ -f "$file" ] || continue
   add "$out/xml" "$file"
   add "$out/run" "$file"
done

# transport pairs for the whole run: a transport schema, a form feed, an application schema
fixts=$(grep -l "type=.FIXT" "$out/run"/* | head -3 || true)
apps=$(grep -l "major=.5" "$out/run"/* | grep -v -F "$fixts" | head -4 || true)
for t in $fixts; do
   for a in $apps; do
      { cat "$t"; printf '\f'; cat "$a"; } > "$tmp/pair"
      add "$out/run" "$tmp/pair"
   done
done

# import: each schema file a dictionary ('0' first picks that kind), and the cuts of
# the published files
for file in "$out/run"/*; do
   grep -q -F $'\f' "$file" && continue
   { printf '0'; cat "$file"; } > "$tmp/dictionary"
   add "$out/import" "$tmp/dictionary"
done
if [ -d "$root/../shared" ] && command -v python3 >/dev/null 2>&1; then
   python3 "$root/fuzz/import_seeds.py" "$root/../shared" "$tmp/cuts" || echo "no cuts of the published files" >&2
   for file in "$tmp/cuts"/*; do
      [ -f "$file" ] && add "$out/import" "$file"
   done
fi

# flattened schemas: the first pass file of every schema that zkc flattens
if [ -n "$zkc" ]; then
   mkdir -p "$tmp/flat"
   for file in "$out/run"/*; do
      grep -q -F $'\f' "$file" && continue
      rm -f "$tmp/flat"/*
      cp "$file" "$tmp/flat/s.xml"
      "$zkc" -r -o "$tmp/flat" "$tmp/flat/s.xml" >/dev/null 2>&1 || true
      [ -s "$tmp/flat/s.xml.p1" ] || continue
      { echo '<?second?>'; tail -n +2 "$tmp/flat/s.xml.p1"; } > "$tmp/second"
      add "$out/run" "$tmp/second"
   done
fi

# -F texts: every custom field element the tests and the usage screen spell out
grep -rhoE "<field [^\"]*messages='[^']*'[^\"]*/>" "$root/tests" "$root/driver" | sort -u > "$tmp/fields" || true
while IFS= read -r field; do
   printf '%s' "$field" > "$tmp/one"
   add "$out/custom_fields" "$tmp/one"
done < "$tmp/fields"
# two fields in one text, separated by blanks
if [ "$(wc -l < "$tmp/fields")" -ge 2 ]; then
   { head -1 "$tmp/fields"; printf '   '; sed -n 2p "$tmp/fields"; } | tr -d '\n' > "$tmp/two"
   add "$out/custom_fields" "$tmp/two"
fi

# runtime: messages of the runtime target's schema
if [ -n "$runtime_schema" ] && command -v python3 >/dev/null 2>&1; then
   python3 "$root/fuzz/runtime_seeds.py" "$runtime_schema" "$out/runtime" >/dev/null ||
      echo "no messages of $runtime_schema" >&2
fi

for kind in xml run custom_fields import runtime; do
   echo "seeds for $kind: $(find "$out/$kind" -type f | wc -l)"
done
