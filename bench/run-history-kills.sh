#!/usr/bin/env bash
# Kills a history writer with signal 9 at random moments, COUNT times
# (default 500), and after each kill checks the file it left: it opens, its
# integrity is whole, every stage has its ten questions with its own content,
# and every stage the writer said it stored is there. Every 50th round starts
# from no file, so kills also land while the file and its schema are made.
#
#   bench/run-history-kills.sh [COUNT]    (BUILD names the build folder, default build)
set -euo pipefail

count=${1:-500}
root=$(cd "$(dirname "$0")/.." && pwd)
writer=${BUILD:-$root/build}/bench/history_writer
[[ -x $writer ]] || { echo "build history_writer first: cmake --build build --target history_writer" >&2; exit 2; }

work=$(mktemp -d /tmp/kalvoret-history-kills-XXXXXX)
trap 'rm -rf "$work"' EXIT
file=$work/kalvoret/history.sqlite3
stored=$work/stored.txt

kills=0 faults=0 beforeFirstStore=0 stages=0
for ((round = 1; round <= count; round++)); do
  if (( round % 50 == 1 )); then
    rm -rf "$work/kalvoret"
    : > "$stored"
  fi
  before=$(wc -l < "$stored")
  "$writer" "$file" >> "$stored" 2>> "$work/writer-stderr.txt" &
  pid=$!
  # A random moment 0..59 ms after the start: the first milliseconds are
  # the program starting and opening the file, the rest stores.
  sleep "0.0$(printf '%02d' $((RANDOM % 60)))"
  kill -9 "$pid" 2>/dev/null && kills=$((kills + 1))
  wait "$pid" 2>/dev/null || true
  after=$(wc -l < "$stored")
  (( after == before )) && beforeFirstStore=$((beforeFirstStore + 1))
  stages=$((stages + after - before))
  if ! result=$("$writer" --check "$file" "$stored"); then
    faults=$((faults + 1))
    echo "round $round: $result"
  fi
done

echo "kills: $kills of $count rounds"
echo "stages stored in all: $stages ($beforeFirstStore kills came before the round's first store)"
echo "writer said on standard error: $(sort -u "$work/writer-stderr.txt" | head -5 | tr '\n' ' ')"
echo "faults: $faults"
(( faults == 0 ))
