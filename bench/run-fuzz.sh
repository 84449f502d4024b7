#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for SECONDS seconds (default 60),
# one after the other, keeping their corpora in bench/fuzz-corpus-*/.
#   bash bench/run-fuzz.sh 600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKALVORET_SANITIZE=ON -DKALVORET_FUZZ=ON > /dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_settings fuzz_clean_answer

for target in fuzz_settings fuzz_clean_answer; do
  name=${target#fuzz_}
  corpus=bench/fuzz-corpus-$name
  mkdir -p "$corpus"
  seeds=()
  [[ -d bench/fuzz/seeds-$name ]] && seeds=(bench/fuzz/seeds-$name)
  echo "== $target for ${seconds}s"
  ./build-fuzz/bench/$target -max_total_time="$seconds" -print_final_stats=1 "$corpus" "${seeds[@]}"
done
