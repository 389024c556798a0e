#!/usr/bin/env bash
# Runs the program on a private desktop, with its own D-Bus session and accessibility bus, and
# plays it through the accessibility tree.
#   desktop_test.sh PROGRAM RC_FILE x11|wayland-headless|wayland-x11|screen-reader [SCREENSHOT_DIR]
# x11: Xvfb. wayland-headless: Weston's headless back-end, which has no input seat, so no key
# reaches the program and it is ended with Finish. wayland-x11: Weston on Xvfb, whose seat takes
# Xvfb's keys, so the Menu key and Esc go through the compositor. screen-reader: on Xvfb, two
# deals played by actions alone, with the events a screen reader receives checked step by step.
# Exits 77 (a skip) when a tool is missing. With SCREENSHOT_DIR (x11 only) the dealt table and
# the showdown are saved there.
set -euo pipefail
prog=$1 rc_file=$2 mode=$3 shots=${4:-} scenario=play
# The card names the build wrote beside the program's folder, where ctest names none.
export CORVANTA_CARD_NAMES=${CORVANTA_CARD_NAMES:-$(cd "$(dirname "$prog")/.." && pwd)/card-names.txt}
if [[ $mode == screen-reader ]]; then
  mode=x11 scenario=listen
fi
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
need() { for t in "$@"; do command -v "$t" >/dev/null || skip "$t is not installed"; done; }

need dbus-run-session dbus-send /usr/bin/python3
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
[[ -x /usr/libexec/at-spi-bus-launcher ]] || skip "at-spi2-core is not installed"
case $mode in
  x11) need Xvfb xdotool; [[ -z $shots ]] || need import ;;
  wayland-headless) need weston ;;
  wayland-x11) need Xvfb xdotool weston xwininfo ;;
  *) fail "unknown mode $mode" ;;
esac

# Everything below runs inside a session bus of its own, so no desktop of the machine is touched.
# The bus starts the accessibility bus with its own environment: the private folders are set
# before it. The accessibility bus keeps its socket in the cache folder and dconf its database
# in the configuration folder, so tests can run side by side and leave nothing behind.
if [[ -z ${DESKTOP_TEST_TMP:-} ]]; then
  DESKTOP_TEST_TMP=$(mktemp -d)
  export DESKTOP_TEST_TMP XDG_RUNTIME_DIR=$DESKTOP_TEST_TMP/runtime
  export XDG_CACHE_HOME=$DESKTOP_TEST_TMP/cache XDG_CONFIG_HOME=$DESKTOP_TEST_TMP/config
  mkdir -m 700 "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME"
  exec dbus-run-session -- bash "$0" "$@"
fi

tmp=$DESKTOP_TEST_TMP
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# shellcheck source=../support/xvfb.sh
source "$here/../support/xvfb.sh"
start_xvfb() {
  xvfb_start 1280x1024x24 "$tmp" || fail "no X server"
  pids+=("$xvfb_pid")
  export DISPLAY=$xdisplay
}

start_weston() {
  local socket=wayland-corvanta-test
  weston "$@" --socket=$socket --no-config --log="$tmp/weston.log" &
  pids+=($!)
  local n
  for ((n = 0; n < 300; n++)); do
    [[ -S $XDG_RUNTIME_DIR/$socket ]] && break
    kill -0 "${pids[-1]}" 2>/dev/null || fail "weston ended: $(cat "$tmp/weston.log")"
    read -r -t 0.1 <> <(:) || true
  done
  [[ -S $XDG_RUNTIME_DIR/$socket ]] || fail "weston did not open its socket: $(cat "$tmp/weston.log")"
  export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
}

keys=xdotool
case $mode in
  x11)
    start_xvfb
    keys=xdotool-focus
    ;;
  wayland-headless)
    start_weston --backend=headless-backend.so --width=1280 --height=1024
    keys=none
    ;;
  wayland-x11)
    start_xvfb
    start_weston --backend=x11-backend.so --use-pixman --width=1024 --height=768
    # Weston's one X window takes Xvfb's keyboard and gives it to the focused Wayland window.
    window=""
    for ((n = 0; n < 300; n++)); do
      window=$(xwininfo -root -children | awk '/"Weston Compositor/ { print $1; exit }')
      [[ -z $window ]] || break
      read -r -t 0.1 <> <(:) || true
    done
    [[ -n $window ]] || fail "no Weston window on the X display"
    xdotool windowfocus --sync "$window"
    ;;
esac

# What a screen reader does when it starts: tell every application that assistive technology
# is listening, so that Qt opens its bridge to the accessibility bus.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true \
  >/dev/null || fail "no accessibility bus"

# The driver listens before the program starts, as a screen reader does: a program learns
# which events are listened to when it joins the accessibility bus.
if [[ $scenario == listen ]]; then
  args=(listen)
else
  args=(play --template "$rc_file" --keys "$keys" ${shots:+--screenshots "$(realpath "$shots")"})
fi
timeout 100 /usr/bin/python3 "$here/table_a11y.py" --ready "$tmp/listening" "${args[@]}" &
driver_pid=$!
pids+=("$driver_pid")
for ((n = 0; n < 300; n++)); do
  [[ -e $tmp/listening ]] || ! kill -0 "$driver_pid" 2>/dev/null && break
  read -r -t 0.1 <> <(:) || true
done
timeout 120 "$prog" >"$tmp/program.log" 2>&1 &
prog_pid=$!
pids+=("$prog_pid")
rc=0
wait "$driver_pid" || rc=$?
if [[ $rc -ne 0 ]]; then
  cat "$tmp/program.log" >&2
  fail "the accessibility driver failed (status $rc) on $mode"
fi
status=0
wait "$prog_pid" || status=$?
[[ $status -eq 0 ]] || fail "the program ended with status $status on $mode: $(cat "$tmp/program.log")"
echo "$mode: $scenario through the accessibility tree, ended with status 0"
