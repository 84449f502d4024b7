#!/usr/bin/env bash
# One performance report: configures and builds a RelWithDebInfo build of its
# own, runs every benchmark of the project and prints one table of each
# figure, its target and whether it is met. The benchmarks' own lines go to
# BUILD_DIR/bench-report.log.
#   bash bench/report.sh [BUILD_DIR]        (default build-bench)
# Each benchmark prints its figures as REPORT lines (bench/ReportLine.h);
# a benchmark that prints "figure: value unit (target < N unit)" lines
# instead is read from those. Ratios are measured side by side in one run:
# the settings window's start-up and peak memory against a bare window,
# alternating, under Xvfb (bench/run-settings-bench.sh).
# Exits non-zero when the build or a benchmark fails, not for a missed target.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
build=${1:-build-bench}
startup_runs=${STARTUP_RUNS:-31}
log=$build/bench-report.log

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
targets=(kalvoret bench_grid bench_settings_window bench_stage bench_results bench_stage_memory)
# Benchmarks added by other parts of the project, when this build has them.
optional=(bench_history bench_records)
known=$(cmake --build "$build" --target help)
for target in "${optional[@]}"; do
  grep -Eq "(^|\.\.\. )$target(:|\$| )" <<<"$known" && targets+=("$target")
done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >/dev/null || exit 1

: >"$log"
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
broken=0

# run NAME COMMAND...: runs one benchmark into the log and keeps its figures.
run() {
  local name=$1 out status
  shift
  echo "running $name" >&2
  echo "== $name" >>"$log"
  out=$("$@" 2>>"$log")
  status=$?
  printf '%s\n' "$out" >>"$log"
  local figures
  figures=$(grep -P '^REPORT\t' <<<"$out")
  # Lines of the form "figure: value unit (target < N unit)".
  [[ -n $figures ]] || figures=$(grep -v 'part of' <<<"$out" \
    | sed -nE 's/^(.*): ([-0-9.]+) ([^ ]+) \((.*target) (<=?) ([0-9.]+)[^()]*\)$/REPORT\t\1\t\2\t\3\t\6\t\5/p')
  if ((status != 0)) || [[ -z $figures ]]; then
    printf 'REPORT\t%s did not run to its end (exit %d; see %s)\t-\t\t-\tfailed\n' "$name" "$status" "$log" >>"$rows"
    broken=$((broken + 1))
  else
    printf '%s\n' "$figures" >>"$rows"
  fi
}

bench=$build/bench
run bench_grid "$bench/bench_grid"
run "bench_settings_window (run-settings-bench.sh)" bash bench/run-settings-bench.sh "$build" "$startup_runs"
run "bench_stage keystroke" "$bench/bench_stage" keystroke
run "bench_stage limit" "$bench/bench_stage" limit
run run-stage-cpu.sh bash bench/run-stage-cpu.sh "$build" 30
run bench_results "$bench/bench_results"
run "bench_stage_memory finish" "$bench/bench_stage_memory" 50 finish
run "bench_stage_memory back" "$bench/bench_stage_memory" 50 back
for target in "${optional[@]}"; do
  [[ -x $bench/$target ]] && run "$target" "$bench/$target"
done

echo "| figure | measured | target | met |"
echo "|---|---|---|---|"
awk -F'\t' '{
  if ($6 == "failed") { printf "| %s | - | - | no |\n", $2; next }
  unit = $4 == "x" ? "x" : " " $4
  met = ($6 == "<" && $3 < $5) || ($6 == "<=" && $3 <= $5) || ($6 == ">" && $3 > $5) || ($6 == ">=" && $3 >= $5)
  printf "| %s | %s%s | %s %s%s | %s |\n", $2, $3, unit, $6, $5, unit, met ? "yes" : "no"
}' "$rows"
echo "(machine load $(cut -d' ' -f1-3 /proc/loadavg); the benchmarks' own lines: $log)"
exit $((broken > 0))
