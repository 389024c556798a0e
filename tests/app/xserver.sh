# Shell helpers for the tests that run the built program on a real X server (sourced, not run).
# Sourcing makes a temporary folder $tmp and an array pids=(); on exit cleanup kills every
# process in pids and removes $tmp (a caller that traps EXIT itself calls cleanup from there).
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts an Xvfb with the given extra arguments; sets xdisplay to its display (":N") and
# xvfb_pid to its process id.
# shellcheck source=../support/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
start_xvfb() {
  xvfb_start 1024x768x24 "$tmp" -noreset "$@" || fail "no X server"
  pids+=("$xvfb_pid")
}

# A display number with no server behind it.
free_display() {
  local n=90
  while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
  echo ":$n"
}

# The window of process $1 titled Corvanta on display $2, once it is mapped, waited for up to $3
# seconds (default 30); prints its id, or nothing when none came or the process ended first.
# A window found before it is mapped takes no focus and no clicks.
find_window() {
  local pid=$1 display=$2 deadline=$((SECONDS + ${3:-30})) w
  while ((SECONDS < deadline)); do
    w=$(DISPLAY=$display timeout 5 xdotool search --all --onlyvisible --pid "$pid" --name '^Corvanta$' 2>/dev/null | head -n 1) || true
    [[ -n $w ]] && { echo "$w"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
}

# Width x height of window $1 on display $2.
window_size() {
  DISPLAY=$2 xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: //p'
}

# Waits up to $2 seconds for child process $1 to end and sets status to its exit status, or to
# "hang" after killing it.
wait_status() {
  local pid=$1 deadline=$((SECONDS + $2))
  status=0
  while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null
    { wait "$pid"; } 2>/dev/null
    status=hang
    return 0
  fi
  { wait "$pid"; } 2>/dev/null || status=$?
}

# Presses Esc on window $2 of process $1 on display $3 until the process ends, for up to $4
# seconds (default 20): a key sent while a busy machine is still mapping the window is lost.
press_escape_until_gone() {
  local pid=$1 window=$2 display=$3 deadline=$((SECONDS + ${4:-20}))
  while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do
    DISPLAY=$display xdotool windowfocus --sync "$window" key Escape 2>/dev/null
    for ((i = 0; i < 20; i++)); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  done
}
