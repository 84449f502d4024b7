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
# -noreset: otherwise the server resets whenever its last client leaves (each
# run of the benchmark), and the next run may fail to connect.
Xvfb -noreset -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xpid=$!
# settings.xml kept between runs, as at a usual start (the first run makes it).
settings=$(mktemp -d)
trap 'kill $xpid; rm -f "$fifo"; rm -rf "$settings"' EXIT
for _ in $(seq 100); do [[ -s $fifo ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$fifo") QT_QPA_PLATFORM=xcb

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
frm=(); floor=()
settings_run() { frm+=("$("$bench" startup frmMain "$(date +%s%N)" "$settings" 2>/dev/null)"); }
floor_run() { floor+=("$("$bench" startup floor "$(date +%s%N)" 2>/dev/null)"); }
# Interleaved, and each side first in every other pair, so neither gains from
# always following the other.
for i in $(seq "$runs"); do
  if ((i % 2)); then settings_run; floor_run; else floor_run; settings_run; fi
done
# Each run prints "milliseconds peak-kB".
col() { printf '%s\n' "${@:2}" | cut -d' ' -f"$1" | median; }
f=$(col 1 "${frm[@]}"); b=$(col 1 "${floor[@]}")
fm=$(col 2 "${frm[@]}"); bm=$(col 2 "${floor[@]}")
echo "start-up to first paint, median of $runs: frmMain $f ms, bare window $b ms, ratio $(awk "BEGIN {printf \"%.2f\", $f / $b}")"
echo "peak memory (VmHWM), median of $runs: frmMain $fm kB, bare window $bm kB, ratio $(awk "BEGIN {printf \"%.2f\", $fm / $bm}")"
# The same figures as lines for bench/report.sh (see bench/ReportLine.h).
awk -v f="$f" -v b="$b" -v fm="$fm" -v bm="$bm" -v n="$runs" 'BEGIN {
  printf "REPORT\tstart-up to first paint, settings / bare window (%.1f / %.1f ms, median of %d)\t%.2f\tx\t1.1\t<=\n", f, b, n, f / b
  printf "REPORT\tpeak memory, settings / bare window (%.1f / %.1f MB)\t%.2f\tx\t1.2\t<=\n", fm / 1024, bm / 1024, fm / bm
}'
"$bench" compose 300 2>/dev/null
