#!/usr/bin/env bash
# Click to frame: the time from a click on Start to the new hand on the X server, at display
# scales 1, 2 and 3, first click included; prints the median and the worst of each.
# Usage: bench/clicks.sh [build-dir] [clicks at each scale]   (defaults: build-bench, 20)
# The clicks come from XTest as a user's mouse, a little over a second apart (two deals within
# one second are alike); bench/framewatch.cpp watches the window's damage from outside.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
clicks=${2:-20}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_BENCH=ON >/dev/null
cmake --build "$build" --target corvanta framewatch >/dev/null

source bench/xvfb.sh
start_bench_xvfb

echo "click to frame, $clicks clicks at each scale    median     worst   goal"
for scale in 1 2 3; do
  "$build/bench/framewatch" clicks "$scale" "$clicks" "$build/app/corvanta" >"$tmp/clicks" 2>"$tmp/err" ||
    { cat "$tmp/err" >&2; exit 1; }
  read -r _ median _ worst < <(tail -n 1 "$tmp/clicks")
  goal=$([[ $scale == 1 ]] && echo 8.0 || echo 16.7)
  printf "  QT_SCALE_FACTOR=%d                      %6.2f ms %6.2f ms  %s ms\n" "$scale" "$median" "$worst" "$goal"
done
