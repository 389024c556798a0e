#!/usr/bin/env bash
# Builds the fuzzer of the core with clang and libFuzzer (with ASan and UBSan) and runs it for
# a bounded time from the committed seeds; any fault found stops it and fails. It prints the seed
# of its random mutations, which given again (or as CORVANTA_TEST_SEED) starts a run the same way;
# a finding replays from its own file.
# Usage: scripts/fuzz.sh [seconds] [seed]   (defaults: 60, libFuzzer's own)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
seed=${2:-${CORVANTA_TEST_SEED:-}}
scripts/deps.sh --only clang-14 libfuzzer-14-dev libclang-rt-14-dev cmake ninja-build

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCORVANTA_FUZZ=ON -DCORVANTA_QT=OFF -DCORVANTA_TESTS=OFF >/dev/null
cmake --build build-fuzz --target core_fuzzer
mkdir -p build-fuzz/corpus
echo "Fuzzing the core for ${seconds}s: Build and deal, Deal, Draw, ChangeCard, Sort, Evaluate"
# Findings (crash-*, leak-*) land in build-fuzz/ for replaying: build-fuzz/tests/fuzz/core_fuzzer FILE
status=0
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  build-fuzz/tests/fuzz/core_fuzzer -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=build-fuzz/ \
  ${seed:+-seed="$seed"} build-fuzz/corpus tests/fuzz/corpus >build-fuzz/fuzz.log 2>&1 || status=$?
grep -E '^INFO: Seed:|^#[0-9]+[[:space:]]+(INITED|DONE)|stat::|ERROR|fault|SUMMARY|Test unit written|expected' build-fuzz/fuzz.log || true
echo "corpus: $(ls build-fuzz/corpus | wc -l) inputs; status $status"
exit "$status"
