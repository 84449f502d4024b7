#!/usr/bin/env bash
# Long random play through the real windows (tests/app/tst_randomplay.cpp),
# offscreen: SEEDS seeds of EVENTS events each (default 10 x 10,000), every
# invariant checked after every event. Builds tst_randomplay in BUILD_DIR
# first (configured RelWithDebInfo when it is new). Prints each seed's line,
# then the events run, the seeds and the findings; exits non-zero on any.
#   bash bench/run-random-play.sh [BUILD_DIR] [SEEDS] [EVENTS] [FIRST_SEED]
# A finding is replayed with
#   KALVORET_RANDOM_SEED=S KALVORET_RANDOM_EVENTS=N [KALVORET_RANDOM_TRACE=1] \
#     QT_QPA_PLATFORM=offscreen BUILD_DIR/tests/app/tst_randomplay -maxwarnings 0
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seeds=${2:-10}
events=${3:-10000}
first=${4:-1}

if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
fi
cmake --build "$build" -j2 --target tst_randomplay >/dev/null || {
  echo "ERROR: tst_randomplay did not build"
  exit 1
}
test=$build/tests/app/tst_randomplay
export QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/data/screen-1280x800.json" LC_ALL=C.UTF-8
# A crash reports itself by its signal, without the stack dump's wait.
export QTEST_DISABLE_STACK_DUMP=1

total=0
findings=0
played=()
start=$(date +%s)
for ((seed = first; seed < first + seeds; ++seed)); do
  log=$(mktemp)
  KALVORET_RANDOM_SEED=$seed KALVORET_RANDOM_EVENTS=$events "$test" -maxwarnings 0 >"$log" 2>&1
  rc=$?
  played+=("$seed")
  run=$(sed -n 's/.*seed [0-9]*: \([0-9]*\) events.*/\1/p' "$log" | tail -n1)
  total=$((total + ${run:-0}))
  if ((rc == 0)); then
    grep -o 'seed [0-9]*: [0-9]* events.*' "$log"
  else
    findings=$((findings + 1))
    echo "FINDING, seed $seed (exit $rc):"
    grep -E -A14 'FAIL!|Received signal|ERROR: AddressSanitizer|runtime error' "$log" | head -n 30
  fi
  rm -f "$log"
done
echo "events run: $total"
echo "seeds: ${played[*]}"
echo "findings: $findings"
echo "seconds: $(($(date +%s) - start))"
exit $((findings > 0))
