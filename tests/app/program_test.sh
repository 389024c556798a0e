#!/usr/bin/env bash
# The built program as a user starts it: without a display, with a command line, under Xvfb.
# Usage: program_test.sh <corvanta> nodisplay|unreachable|nowayland|cmdline|xvfb|framed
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
  # shellcheck source=../support/xvfb.sh
  source "$(dirname "$0")/../support/xvfb.sh"
  xvfb_start 1024x768x24 "$tmp" || fail "no X server"
  pids+=("$xvfb_pid")
  export DISPLAY=$xdisplay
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

# Under a window manager that frames it, the table stands centred on the work area frame and
# all, as the Windows program's dialog manager places it (skips without openbox or xwininfo).
expect_centred_frame() {
  command -v openbox >/dev/null && command -v xwininfo >/dev/null && command -v xprop >/dev/null || exit 77
  openbox >"$tmp/openbox.log" 2>&1 &
  pids+=($!)
  local deadline=$((SECONDS + 30))
  # The work area is the last thing openbox sets up before it manages windows.
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q '= '; do
    ((SECONDS < deadline)) || fail "openbox did not start: $(cat "$tmp/openbox.log")"
    sleep 0.05
  done
  "$prog" >/dev/null 2>&1 &
  pids+=($!)
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Corvanta$' | head -n 1) || fail "no window titled Corvanta"
  local want="" got=""
  deadline=$((SECONDS + 10))
  while ((SECONDS < deadline)); do
    # Frame extents left, right, top, bottom; the work area's first four numbers.
    read -r l r t b < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,) || true
    read -r wx wy ww wh < <(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d , | cut -d' ' -f1-4) || true
    if [[ -n ${l:-} && -n ${wx:-} ]]; then
      local info x y w h
      info=$(xwininfo -id "$window")
      x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
      y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
      w=$(sed -n 's/.*Width: *//p' <<<"$info")
      h=$(sed -n 's/.*Height: *//p' <<<"$info")
      want="frame at $((wx + (ww - w - l - r) / 2)),$((wy + (wh - h - t - b) / 2))"
      got="frame at $((x - l)),$((y - t))"
      [[ $got == "$want" ]] && return 0
    fi
    sleep 0.05
  done
  fail "table not centred: $got, want $want"
}

case $case_name in
nodisplay)
  expect_one_line_refusal env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE= "$prog"
  ;;
unreachable)
  expect_one_line_refusal env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE= DISPLAY="$(free_display)" "$prog"
  ;;
nowayland)
  # Wayland asked for by name, with no compositor: the refusal names the variable it read.
  expect_one_line_refusal env -u WAYLAND_DISPLAY -u DISPLAY QT_QPA_PLATFORM=wayland \
    XDG_RUNTIME_DIR="$tmp" XDG_SESSION_TYPE= "$prog"
  want="$(basename "$prog"): cannot open a window: no Wayland compositor answers (WAYLAND_DISPLAY unset)"
  [[ $(cat "$tmp/err") == "$want" ]] || fail "refusal reads '$(cat "$tmp/err")', not '$want'"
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
framed)
  start_xvfb
  expect_centred_frame
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
