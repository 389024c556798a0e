#!/usr/bin/env bash
# Start-up of the game to its first painted frame, and its peak memory, against a fair floor: a
# Qt dialog of the same title and size laying out one label in the table's font. The game and
# the floor run alternately under one Xvfb, with the empty dialog of old beside them and the floor
# with the table's push buttons and check boxes added (what Qt's standard controls cost alone);
# prints the medians, and the medians of each pair's ratios.
# Usage: bench/startup.sh [build-dir] [pairs]   (defaults: build-bench, 20)
# Everything is measured from outside: bench/framewatch.cpp starts each program, waits until the
# X server reports its window painted all over, closes it as a window manager would, and takes
# the program's peak memory from the kernel when it has ended.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${2:-20}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_BENCH=ON >/dev/null
cmake --build "$build" --target corvanta emptydialog framewatch >/dev/null
watch=$build/bench/framewatch
game=$build/app/corvanta
empty=$build/bench/emptydialog

source bench/xvfb.sh
start_bench_xvfb

# One run of "$@": "<ms> <KiB> <width> <height>" appended to file $1.
run() {
  local out=$1
  shift
  "$watch" startup "$@" >>"$out" 2>"$tmp/err" || { cat "$tmp/err" >&2; exit 1; }
}

# Font caches and page cache warm for all before anything counts; the game's window gives the
# floor its size.
run "$tmp/warm" "$game"
read -r _ _ width height <"$tmp/warm"
run "$tmp/warm" "$empty" --label "$width" "$height"
run "$tmp/warm" "$empty" --controls "$width" "$height"
run "$tmp/warm" "$empty"
for ((i = 0; i < runs; i++)); do
  run "$tmp/game" "$game"
  run "$tmp/floor" "$empty" --label "$width" "$height"
  run "$tmp/controls" "$empty" --controls "$width" "$height"
  run "$tmp/empty" "$empty"
done

paste -d' ' "$tmp/game" "$tmp/floor" | awk '{ print $1 / $5, $2 / $6 }' >"$tmp/ratios"
paste -d' ' "$tmp/controls" "$tmp/floor" | awk '{ print $1 / $5, $2 / $6 }' >"$tmp/cratios"
m() { cut -d' ' -f"$2" "$1" | median; }
awk -v n="$runs" -v w="$width" -v h="$height" \
    -v gm="$(m "$tmp/game" 1)" -v fm="$(m "$tmp/floor" 1)" -v em="$(m "$tmp/empty" 1)" \
    -v gk="$(m "$tmp/game" 2)" -v fk="$(m "$tmp/floor" 2)" -v ek="$(m "$tmp/empty" 2)" \
    -v cm="$(m "$tmp/controls" 1)" -v ck="$(m "$tmp/controls" 2)" \
    -v ct="$(m "$tmp/cratios" 1)" -v cr="$(m "$tmp/cratios" 2)" \
    -v rt="$(m "$tmp/ratios" 1)" -v rk="$(m "$tmp/ratios" 2)" 'BEGIN {
  printf "start-up, %d runs each, medians    time to first frame   peak memory\n", n
  printf "  corvanta (%dx%d)                 %8.1f ms         %8d KiB\n", w, h, gm, gk
  printf "  floor: one label in IPAMincho      %8.1f ms         %8d KiB\n", fm, fk
  printf "  floor with the table'"'"'s controls    %8.1f ms         %8d KiB\n", cm, ck
  printf "  empty Qt dialog                    %8.1f ms         %8d KiB\n", em, ek
  printf "  corvanta / floor, median of pairs  %8.3f (goal 1.05) %8.3f (goal 1.02)\n", rt, rk
  printf "  controls / floor, median of pairs  %8.3f            %8.3f\n", ct, cr
}'
