#!/usr/bin/env bash
# Settings window benchmarks: process start to the first painted window,
# against a bare window painting one 1280 x 800 image (alternating runs, on a
# 1280 x 1024 Xvfb server), and the composition's own time.
#   bash bench/run-settings-bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
bench=$build/bench/bench_settings_window

fifo=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
xpid=$!
trap 'kill $xpid; rm -f "$fifo"' EXIT
for _ in $(seq 100); do [[ -s $fifo ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$fifo") QT_QPA_PLATFORM=xcb

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
frm=(); floor=()
for _ in $(seq "$runs"); do
  frm+=("$("$bench" startup frmMain "$(date +%s%N)" 2>/dev/null)")
  floor+=("$("$bench" startup floor "$(date +%s%N)" 2>/dev/null)")
done
# Each run prints "milliseconds peak-kB".
col() { printf '%s\n' "${@:2}" | cut -d' ' -f"$1" | median; }
f=$(col 1 "${frm[@]}"); b=$(col 1 "${floor[@]}")
fm=$(col 2 "${frm[@]}"); bm=$(col 2 "${floor[@]}")
echo "start-up to first paint, median of $runs: frmMain $f ms, bare window $b ms, ratio $(awk "BEGIN {printf \"%.2f\", $f / $b}")"
echo "peak memory (VmHWM), median of $runs: frmMain $fm kB, bare window $bm kB, ratio $(awk "BEGIN {printf \"%.2f\", $fm / $bm}")"
"$bench" compose 300 2>/dev/null
