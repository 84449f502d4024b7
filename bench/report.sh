#!/usr/bin/env bash
# One performance report: configures and builds a RelWithDebInfo build of its
# own, runs every benchmark of the project and prints one table of each
# figure, its target and whether it is met. The benchmarks' own lines go to
# BUILD_DIR/bench-report.log.
#   bash bench/report.sh [--quick] [BUILD_DIR]        (default build-bench)
# --quick builds only the program and the outside probe and times only the
# figures from outside, in fewer rounds (a check for every change; the
# whole report takes about ten minutes).
# Each benchmark prints its figures as REPORT lines (bench/ReportLine.h);
# a benchmark that prints "figure: value unit (target < N unit)" lines
# instead is read from those. Ratios are measured side by side in one run:
# the settings window's start-up and peak memory against a bare window,
# alternating, under Xvfb (bench/run-settings-bench.sh), and the program
# timed from outside by the X server's damage (bench/run-outside-probe.sh,
# when the probe is built), also beside a screen reader (run-with-reader.sh).
# Every benchmark runs twice (REPORT_PASSES), the table shows both figures,
# and a target is met only when both meet it, so one lucky run on a busy
# machine does not pass. The machine's load is printed before and after each
# pass: timings taken while others build are noisy. A benchmark's "measured:"
# lines, saying what it timed, come before the table.
# Exits non-zero when the build or a benchmark fails, not for a missed target.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
quick=0
if [[ ${1:-} == --quick ]]; then
  quick=1
  shift
fi
build=${1:-build-bench}
startup_runs=${STARTUP_RUNS:-31}
passes=${REPORT_PASSES:-2}
log=$build/bench-report.log
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
targets=(kalvoret bench_grid bench_settings_window bench_stage bench_results bench_stage_memory)
# Benchmarks added by other parts of the project, when this build has them.
optional=(bench_history bench_records outside_probe outside_floor)
if ((quick)); then
  targets=(kalvoret outside_floor)
  optional=(outside_probe)
fi
known=$(cmake --build "$build" --target help)
for target in "${optional[@]}"; do
  grep -Eq "(^|\.\.\. )$target(:|\$| )" <<<"$known" && targets+=("$target")
done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >/dev/null || exit 1

: >"$log"
rows=$(mktemp)
measured=$rows.measured
: >"$measured"
trap 'rm -f "$rows" "$rows".* "$measured"' EXIT
broken=0

# run NAME COMMAND...: runs one benchmark into the log and keeps its figures,
# each keyed by the benchmark and its place in the output, so that the
# passes' figures of one row meet (a figure's name may carry its values).
run() {
  local name=$1 out status
  shift
  echo "running $name (pass $pass)" >&2
  echo "== $name (pass $pass)" >>"$log"
  out=$("$@" 2>>"$log")
  status=$?
  printf '%s\n' "$out" >>"$log"
  local figures
  grep '^measured: ' <<<"$out" | sed "s/^/pass $pass, $name: /" >>"$measured"
  figures=$(grep -P '^REPORT\t' <<<"$out")
  # Lines of the form "figure: value unit (target < N unit)".
  [[ -n $figures ]] || figures=$(grep -v 'part of' <<<"$out" \
    | sed -nE 's/^(.*): ([-0-9.]+) ([^ ]+) \((.*target) (<=?) ([0-9.]+)[^()]*\)$/REPORT\t\1\t\2\t\3\t\6\t\5/p')
  if ((status != 0)) || [[ -z $figures ]]; then
    printf '%s\t0\tREPORT\t%s did not run to its end (exit %d; see %s)\t-\t\t-\tfailed\n' \
      "$name" "$name" "$status" "$log" >>"$rows.$pass"
    broken=$((broken + 1))
  else
    awk -v name="$name" '{ printf "%s\t%d\t%s\n", name, NR, $0 }' <<<"$figures" >>"$rows.$pass"
  fi
}

bench=$build/bench
loads=()
for pass in $(seq "$passes"); do
  : >"$rows.$pass"
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  if ((quick)); then
    [[ -x $bench/outside_probe ]] && KEY_ROUNDS=${KEY_ROUNDS:-2} \
      run run-outside-probe.sh bash bench/run-outside-probe.sh "$build" "${QUICK_ROUNDS:-6}"
    loads+=("pass $pass from $load to $(cut -d' ' -f1-3 /proc/loadavg)")
    continue
  fi
  run bench_grid "$bench/bench_grid"
  run "bench_settings_window (run-settings-bench.sh)" bash bench/run-settings-bench.sh "$build" "$startup_runs"
  run "bench_stage keystroke" "$bench/bench_stage" keystroke
  run "bench_stage limit" "$bench/bench_stage" limit
  run run-stage-cpu.sh bash bench/run-stage-cpu.sh "$build" 30
  run bench_results "$bench/bench_results"
  run "bench_stage_memory finish" "$bench/bench_stage_memory" 50 finish
  run "bench_stage_memory back" "$bench/bench_stage_memory" 50 back
  for target in bench_history bench_records; do
    [[ -x $bench/$target ]] && run "$target" "$bench/$target"
  done
  [[ -x $bench/outside_probe ]] && run run-outside-probe.sh bash bench/run-outside-probe.sh "$build"
  # The same beside a screen reader: Qt's accessibility on, a reader's events followed.
  [[ -x $bench/outside_probe ]] && run "run-outside-probe.sh with a reader" \
    bash bench/run-with-reader.sh bash bench/run-outside-probe.sh "$build"
  loads+=("pass $pass from $load to $(cut -d' ' -f1-3 /proc/loadavg)")
done
if [[ ! -x $bench/outside_probe ]]; then
  printf 'run-outside-probe.sh\t0\tREPORT\tfrom outside: not timed (%s)\t-\t\t-\tfailed\n' \
    "no outside_probe: install libx11-dev, libxtst-dev and libxdamage-dev" >>"$rows.1"
  broken=$((broken + 1))
fi

echo "(machine load at the start $load_before; one, five and fifteen minutes)"
cat "$measured"
echo "| figure | measured, pass by pass | target | met in every pass |"
echo "|---|---|---|---|"
# Rows in the order first seen; a figure missing from a pass is not met.
awk -F'\t' -v passes="$passes" '
  function meets(v, c, t) { return (c == "<" && v < t) || (c == "<=" && v <= t) || (c == ">" && v > t) || (c == ">=" && v >= t) }
  {
    pass = FILENAME; sub(/.*\./, "", pass)
    key = $1 SUBSEP $2
    if (!(key in figure)) { order[++n] = key; figure[key] = $4; unit[key] = $6; target[key] = $7; comparison[key] = $8 }
    value[key, pass] = $5
    detail[key, pass] = $9
    failed[key] = failed[key] || $8 == "failed"
  }
  END {
    for (i = 1; i <= n; ++i) {
      key = order[i]
      if (failed[key]) { printf "| %s | - | - | no |\n", figure[key]; continue }
      u = unit[key] == "x" ? "x" : " " unit[key]
      shown = ""; met = 1
      for (p = 1; p <= passes; ++p) {
        if (!((key, p) in value)) { shown = shown (p > 1 ? ", " : "") "-"; met = 0; continue }
        shown = shown (p > 1 ? "; " : "") value[key, p] u (detail[key, p] != "" ? " (" detail[key, p] ")" : "")
        met = met && meets(value[key, p] + 0, comparison[key], target[key] + 0)
      }
      printf "| %s | %s | %s %s%s | %s |\n", figure[key], shown, comparison[key], target[key], u, met ? "yes" : "no"
    }
  }' $(for pass in $(seq "$passes"); do echo "$rows.$pass"; done)
printf '(machine load, pass by pass: %s)\n' "$(printf '%s; ' "${loads[@]}" | sed 's/; $//')"
echo "(the benchmarks' own lines: $log)"
exit $((broken > 0))
