#!/usr/bin/env bash
# The web page's benchmark: its bytes, navigation to the table painted, Start to the new hand
# painted, the table in view at phones' and short windows' sizes, a first visit's bytes on the
# wire, a cold load on Lighthouse's mobile throttling and a visit offline (bench/web_bench.py,
# headless Chromium), and scoring every hand in wasm against native.
# Usage: bench/web.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
scripts/web.sh --build
/usr/bin/python3 bench/web_bench.py build-web/page "$runs"

# The scorer built as the page is built (-O2), and natively as the Linux program is (-O2).
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
out=build-web/bench
mkdir -p "$out"
sources=(bench/bench_score.cpp cards/deck.cpp cards/hand.cpp cards/random.cpp eval/evaluate.cpp
  eval/verdict.cpp)
c++ -O2 -DNDEBUG -std=c++20 -Icards -Ieval "${sources[@]}" -o "$out/score_native"
em++ -O2 -DNDEBUG -std=c++20 -Icards -Ieval "${sources[@]}" -sALLOW_MEMORY_GROWTH=1 \
  -sENVIRONMENT=node -o "$out/score.js"
native=$(taskset -c 0 "$out/score_native")
wasm=$(taskset -c 0 node --no-experimental-fetch "$out/score.js")
echo "scoring, native: $native"
echo "scoring, wasm:   $wasm"
awk -v n="${native%% ns*}" -v w="${wasm%% ns*}" 'BEGIN { printf "scoring, wasm / native: %.2f\n", w / n }'
