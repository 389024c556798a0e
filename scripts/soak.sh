#!/usr/bin/env bash
# Random play on the real window for a long time: the optimised program and the one built with
# ASan and UBSan side by side, each on an Xvfb of its own; fails on any fault either finds.
# Usage: scripts/soak.sh [minutes] [seed]   (defaults: 10, from the clock)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
seed=${2:-$(date +%s)}
scripts/deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target corvanta
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANTA_SANITIZE=ON >/dev/null
cmake --build build-asan --target corvanta

play=tests/app/abuse_play_test.sh
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT
"$play" build/app/corvanta $((minutes * 60)) "" "$seed" >"$log/plain" 2>&1 &
plain=$!
ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
LSAN_OPTIONS="suppressions=$PWD/tests/wnd/qt/lsan.supp" \
  "$play" build-asan/app/corvanta $((minutes * 60)) sanitized "$seed" >"$log/asan" 2>&1 &
asan=$!
rc=0
wait "$plain" || rc=1
wait "$asan" || rc=1
echo "== optimised build"; grep -v '^life ' "$log/plain"; grep -c '^life ' "$log/plain" | sed 's/$/ lives/'
grep 'resident' "$log/plain" | tail -n 3
echo "== sanitizer build"; grep -v '^life ' "$log/asan"; grep -c '^life ' "$log/asan" | sed 's/$/ lives/'
exit "$rc"
