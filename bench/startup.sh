#!/usr/bin/env bash
# Start-up of the game to its first painted frame, and its peak memory, against an empty Qt
# dialog program: both run alternately under one Xvfb; prints the medians and the two ratios.
# Usage: bench/startup.sh [build-dir] [runs of each]   (defaults: build-bench, 20)
# Both programs end themselves after their first frame under CORVANTA_EXIT_AFTER_FIRST_PAINT=1.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${2:-20}
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (/usr/bin/time)" >&2; exit 1; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_BENCH=ON >/dev/null
cmake --build "$build" --target corvanta emptydialog >/dev/null
game=$build/app/corvanta
empty=$build/bench/emptydialog

tmp=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
mkfifo "$tmp/displayfd"
# -noreset: like a desktop session, the server keeps going between the clients it serves.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$tmp/displayfd" 2>/dev/null &
xvfb_pid=$!
read -r -t 30 number <"$tmp/displayfd"
export DISPLAY=":$number" CORVANTA_EXIT_AFTER_FIRST_PAINT=1
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# One run: wall time in milliseconds and peak resident memory in KiB, appended to file $2.
run() {
  local start=$EPOCHREALTIME
  /usr/bin/time -f %M -o "$tmp/rss" "$1" >/dev/null 2>&1
  local end=$EPOCHREALTIME
  echo "$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", (e - s) * 1000 }') $(tail -n 1 "$tmp/rss")" >>"$2"
}

# Font caches and page cache warm for both before anything counts.
run "$game" "$tmp/warm"
run "$empty" "$tmp/warm"
for ((i = 0; i < runs; i++)); do
  run "$game" "$tmp/game"
  run "$empty" "$tmp/empty"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
game_ms=$(cut -d' ' -f1 "$tmp/game" | median)
empty_ms=$(cut -d' ' -f1 "$tmp/empty" | median)
game_kb=$(cut -d' ' -f2 "$tmp/game" | median)
empty_kb=$(cut -d' ' -f2 "$tmp/empty" | median)
awk -v gm="$game_ms" -v em="$empty_ms" -v gk="$game_kb" -v ek="$empty_kb" -v n="$runs" 'BEGIN {
  printf "%d runs each, medians      time to first frame   peak memory\n", n
  printf "  corvanta                 %8.1f ms         %8d KiB\n", gm, gk
  printf "  empty Qt dialog          %8.1f ms         %8d KiB\n", em, ek
  printf "  ratio (target <= 1.20)   %8.2f            %8.2f\n", gm / em, gk / ek
}'
