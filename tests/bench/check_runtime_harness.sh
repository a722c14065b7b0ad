#!/usr/bin/env bash
# The runtime benchmark's harness on a few messages of the benchmark's mix: it
# stops with a message when either engine finds one of them invalid, or takes a
# planted wrong value as valid, or zkc encodes one to other bytes.
#
#   check_runtime_harness.sh <bench/make_messages.py> <FIX44.xml> <harness> <work folder>
set -euo pipefail
make_messages=$1 schema=$2 harness=$3 work=$4
mkdir -p "$work"
python3 "$make_messages" "$schema" --count 3 -o "$work/messages.txt"
"$harness" "$work/messages.txt" "$schema" 1 0.001 >"$work/results.jsonl"
# a line for each operation and the allocations of each message type and the mix
lines=$(wc -l <"$work/results.jsonl")
[ "$lines" -eq 12 ] || { echo "the harness printed $lines lines, not 12:"; cat "$work/results.jsonl"; exit 1; }
