#!/usr/bin/env bash
# The built program as a user starts it: without a display, with a command line, under Xvfb.
# Usage: program_test.sh <corvanta> nodisplay|unreachable|cmdline|xvfb
set -euo pipefail
prog=$1
case_name=$2
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A display number with no server behind it.
free_display() {
  local n=90
  while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
  echo ":$n"
}

expect_one_line_refusal() {
  local rc=0
  "$@" 2>"$tmp/err" >/dev/null || rc=$?
  [[ $rc -ne 0 ]] || fail "exit status 0 without a display"
  [[ $rc -lt 128 ]] || fail "ended by a signal (status $rc), not by a message"
  [[ $(wc -l <"$tmp/err") -eq 1 ]] || fail "stderr is not one line: $(cat "$tmp/err")"
  grep -q '^corvanta: ' "$tmp/err" || fail "unexpected message: $(cat "$tmp/err")"
}

# Starts an Xvfb and points DISPLAY at it (skips the test when Xvfb or xdotool is missing).
start_xvfb() {
  command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
  mkfifo "$tmp/displayfd"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/displayfd" 2>"$tmp/xvfb.log" &
  pids+=($!)
  read -r -t 30 number <"$tmp/displayfd" || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
  export DISPLAY=":$number"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}

# Runs "$@", waits for its window titled Corvanta, presses Esc in it and expects status 0.
play_and_escape() {
  "$@" >/dev/null 2>&1 &
  prog_pid=$!
  pids+=("$prog_pid")
  window=$(timeout 30 xdotool search --sync --name '^Corvanta$' | head -n 1) || fail "no window titled Corvanta"
  xdotool windowfocus --sync "$window"
  xdotool key Escape
  rc=0
  wait "$prog_pid" || rc=$?
  [[ $rc -eq 0 ]] || fail "exit status $rc after Esc"
}

case $case_name in
nodisplay)
  expect_one_line_refusal env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE= "$prog"
  ;;
unreachable)
  expect_one_line_refusal env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE= DISPLAY="$(free_display)" "$prog"
  ;;
cmdline)
  # Qt's own options would draw the table off the screen, or pick an X server that is not
  # there and abort: the table must come up on the display it was started on, and end on Esc.
  start_xvfb
  play_and_escape "$prog" -platform offscreen -display "$(free_display)" -reverse --help
  ;;
xvfb)
  start_xvfb
  play_and_escape "$prog"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
