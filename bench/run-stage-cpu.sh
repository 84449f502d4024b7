#!/usr/bin/env bash
# CPU use of the program while a stage stands on the screen and nobody types,
# on an Xvfb server: 30 s of the concentration countdown (60 s set), then
# 30 s of a running stage clock. Target: under 3 % and under 1 % of one core.
#   bash bench/run-stage-cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-30}
kalvoret=$build/src/app/kalvoret
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
# The program's history in the run's folder.
export DISPLAY=:$(head -n1 "$work/display") QT_QPA_PLATFORM=xcb XDG_DATA_HOME=$work/data
tick=$(getconf CLK_TCK)

# CPU seconds (user + system) the process has used so far.
cpu() { awk -v t="$tick" '{print ($14 + $15) / t}' "/proc/$1/stat"; }

# measure CONCENTRATION WAIT LABEL TARGET: START, wait, then CPU over
# `seconds`; also as a line for bench/report.sh (see bench/ReportLine.h).
measure() {
  mkdir -p "$work/$1"
  cp "$kalvoret" "$work/$1/"
  printf '<?xml version="1.0" encoding="iso-8859-9"?>\n<Ayarlar language="1"><MentalMultiplication set01="0" set02="5" set03="1" set04="0" set05="%s"/></Ayarlar>\n' "$1" > "$work/$1/settings.xml"
  (cd "$work/$1" && exec ./kalvoret 2>/dev/null) &
  local pid=$!
  pids+=($pid)
  sleep 2
  xdotool mousemove 640 $((470 + 242)) click 1
  sleep "$2"
  local before after
  before=$(cpu $pid)
  sleep "$seconds"
  after=$(cpu $pid)
  awk -v a="$after" -v b="$before" -v s="$seconds" -v l="$3" -v t="$4" 'BEGIN {
    printf "%s: %.2f %% of one core over %d s\n", l, 100 * (a - b) / s, s
    printf "REPORT\tCPU of a stage, %s (%d s under Xvfb)\t%.2f\t%%\t%s\t<\n", l, s, 100 * (a - b) / s, t
  }'
  kill $pid
}

measure 60 1 "countdown" 3
measure 3 5 "stage clock running, nobody typing" 1
