#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks optimised, and runs them: the core, table and
# card drawing benchmarks pinned to one core, how related deals a second apart are, then the program's start-up against its floor and
# the time from a click on Start to the new hand on the screen at scales 1, 2 and 3, then the web
# page's figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_BENCH=ON -DCORVANTA_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)"
for b in build-bench/bench/bench_*; do
  [[ -x "$b" && -f "$b" ]] || continue
  taskset -c 0 "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_min_time=0.2
done
# How related deals a second apart are.
build-bench/bench/dealstats
bench/startup.sh build-bench 20
bench/clicks.sh build-bench 20
# The web page in headless Chromium, and the scoring in wasm against native.
bench/web.sh 10
# Ten minutes of random play on the real window, the optimised and the sanitizer build side by side.
scripts/soak.sh 10
