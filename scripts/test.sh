#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite
# twice: the normal build, then a clang build of everything (windows and all)
# under AddressSanitizer and UndefinedBehaviorSanitizer, with the libFuzzer
# targets and their smoke runs. The last line totals both runs as
# "N passed, N failed" (a configure or build that fails counts as one failed
# test); exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
passed=0
failed=0

finish() {
  echo "$passed passed, $failed failed"
  exit $((failed > 0))
}

# Builds in FOLDER with the given configure arguments, runs its ctest (with
# CTEST_ARGS, a list of extra ctest arguments) and adds the summary
# ("95% tests passed, 1 tests failed out of 20") to the totals.
build_and_test() {
  local folder=$1 ctest_args=$2
  shift 2
  if ! cmake -S . -B "$folder" "$@" || ! cmake --build "$folder" -j"$jobs"; then
    echo "ERROR: $folder did not build"
    failed=$((failed + 1))
    return
  fi
  local log rc summary ran=0 broke=0 left
  log=$(mktemp)
  # The tests' temporary files go to a folder of the build's own, which must
  # be empty again when they are done: a test leaves nothing behind.
  local tmp=$PWD/$folder/test-tmp
  rm -rf "$tmp" && mkdir -p "$tmp"
  # shellcheck disable=SC2086
  # Twice as many tests as cores at once: the tests spend most of their
  # time waiting (X servers starting, windows shown, events delivered).
  TMPDIR=$tmp ctest --test-dir "$folder" --output-on-failure -j$((2 * jobs)) $ctest_args 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  left=$(find "$tmp" -mindepth 1 -maxdepth 1 -printf '%f\n' | head -n 20)
  if [[ -n $left ]]; then
    echo "ERROR: the tests of $folder left files in their temporary folder $tmp:"
    echo "$left"
    failed=$((failed + 1))
  fi
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+$' "$log" | tail -n1)
  rm -f "$log"
  if [[ $summary =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+)$ ]]; then
    broke=${BASH_REMATCH[1]}
    ran=${BASH_REMATCH[2]}
  fi
  passed=$((passed + ran - broke))
  failed=$((failed + broke))
  # ctest failing with no failed test (no summary at all) still fails the run.
  if ((rc != 0 && broke == 0)); then
    echo "ERROR: ctest in $folder failed"
    failed=$((failed + 1))
  fi
}

if ! bash scripts/install-deps.sh test; then
  echo "ERROR: the dependencies could not be installed"
  failed=1
  finish
fi

# Both builds link with lld: some sixty test executables, each with the
# whole program in it, link in a quarter of the time the default linker takes.
build_and_test build "" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld

# The sanitizers stop at the first fault; leaks count, except what the
# libraries under Qt keep (tests/lsan-suppressions.txt). make_pictures runs
# under them during the build as well.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan-suppressions.txt:print_suppressions=0
# The package is built and checked once, from the normal build: a package of
# the sanitizer build is not one anybody would install. The benchmarks, which
# no test runs, are left out of it. It stays at -O0: -O1 ran the tests 13 s
# faster but made clang take 1.6 to 2.3 times as long over each file.
build_and_test build-asan "-LE package" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DKALVORET_SANITIZE=ON -DKALVORET_FUZZ=ON -DKALVORET_BENCHMARKS=OFF

finish
