#!/usr/bin/env bash
# The built program started and played once under strace, outside a desktop session and inside
# one: it writes to no file, creates, removes or changes no path, runs no other program, and
# connects to nothing but the display (and, in the session, the session bus).
# Usage: abuse_trace_test.sh <corvanta>
set -uo pipefail
prog=$(realpath "$1")
here=$(dirname "$0")
# shellcheck source=xserver.sh
source "$here/xserver.sh"
for tool in Xvfb xdotool strace dbus-daemon; do command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }; done

start_xvfb
display=$xdisplay
x_socket="/tmp/.X11-unix/X${display#:}"

# A session bus of the test's own, in a runtime folder as a desktop session has one.
mkdir -m 700 "$tmp/run"
dbus-daemon --session --nofork --address="unix:path=$tmp/run/bus" --print-address=1 >"$tmp/bus-address" 2>/dev/null &
pids+=($!)
for ((i = 0; i < 100; i++)); do [[ -S $tmp/run/bus ]] && break; sleep 0.1; done
[[ -S $tmp/run/bus ]] || fail "the test's session bus did not start"

# Plays one deal with the mouse (the buttons and the first box where the 96 DPI layout puts
# them): Start, a box ticked, ChangeCard, Bet; then the About box from the context menu, closed
# with Enter; Esc ends the game.
play_once() {
  local pid=$1 window about
  # Generous: under strace, with the sanitizers and other tests beside it, the start is slow.
  window=$(find_window "$pid" "$display" 120)
  [[ -n $window ]] || return 1
  export DISPLAY=$display
  xdotool mousemove --window "$window" 53 462 click 1 sleep 0.2 \
    mousemove --window "$window" 62 388 click 1 sleep 0.2 \
    mousemove --window "$window" 173 462 click 1 sleep 0.2 \
    mousemove --window "$window" 293 462 click 1 sleep 0.2
  xdotool windowfocus --sync "$window" key shift+F10 sleep 0.3 key a
  for ((i = 0; i < 200; i++)); do
    about=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Corvanta.' 2>/dev/null | head -n 1)
    [[ -n $about ]] && break
    sleep 0.1
  done
  if [[ -n $about ]]; then
    # Enter until the box has gone (a busy machine may map it late or take the key late).
    for ((i = 0; i < 20; i++)); do
      xdotool search --all --onlyvisible --pid "$pid" --name '^Corvanta.' >/dev/null 2>&1 || break
      xdotool windowfocus --sync "$about" sleep 0.2 key Return 2>/dev/null
      sleep 0.5
    done
  else
    echo "  (the About box did not open)"
  fi
  # Esc until the game has ended, for the same reason.
  for ((i = 0; i < 10; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    xdotool windowfocus --sync "$window" key Escape 2>/dev/null
    sleep 1
  done
  unset DISPLAY
}

# Checks one trace folder (one file per thread); prints each finding, returns 1 on any.
check_trace() {
  local dir=$1 allowed=$2 bad=0
  local findings
  findings=$(cat "$dir"/trace.* | awk -v allowed="$allowed" '
    # The first execve is the program itself.
    /^execve\(/ { if (execs++ > 0) print "ran another program: " $0; next }
    /^(mkdir|mkdirat|rmdir|unlink|unlinkat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|creat|truncate|ftruncate|chmod|fchmod|fchmodat|chown|fchown|fchownat|lchown|utimensat|futimesat|utime|utimes|mknod|mknodat)\(/ {
      if ($0 !~ /= -1 /) print "changed a path: " $0
      next
    }
    /^(open|openat|openat2)\(/ && /O_CREAT|O_TRUNC/ { if ($0 !~ /= -1 /) print "created a file: " $0; next }
    /^(write|writev|pwrite64|pwritev|pwritev2)\(/ {
      fd = $0; sub(/^[a-z0-9]+\([0-9]+</, "", fd); sub(/>.*/, "", fd)
      if (fd ~ /^\// && fd != "/dev/null") print "wrote to a file: " $0
      next
    }
    /^(socket)\(/ { if ($0 !~ /AF_UNIX/) print "opened a socket that is not local: " $0; next }
    /^(bind|listen)\(/ { print "offered a socket: " $0; next }
    /^(connect|sendto)\(/ && /sun_path=/ {
      path = $0; sub(/.*sun_path=@?"/, "", path); sub(/".*/, "", path)
      n = split(allowed, ok, " "); found = 0
      for (i = 1; i <= n; i++) if (path == ok[i]) found = 1
      if (!found) print "connected to an unexpected socket: " path
      next
    }
    /^(connect|sendto)\(/ && /sa_family=AF_INET/ { print "connected over the network: " $0; next }
  ')
  if [[ -n $findings ]]; then
    echo "$findings" | sort -u | head -n 20 | sed 's/^/  /'
    bad=1
  fi
  return $bad
}

failures=0
# name | environment | sockets the program may connect to (besides the display's)
# glibc asks its name service cache daemon for the user's name where it runs (a local socket,
# refused here); that lookup is the C library's and creates nothing.
sessions=(
  "outside a session|PATH=$PATH HOME=$tmp/home TMPDIR=$tmp/tmpdir DISPLAY=$display|/var/run/nscd/socket"
  "outside, runtime folder but no bus|PATH=$PATH HOME=$tmp/home TMPDIR=$tmp/tmpdir DISPLAY=$display XDG_RUNTIME_DIR=$tmp/norun|/var/run/nscd/socket"
  "inside a session|PATH=$PATH HOME=$tmp/home TMPDIR=$tmp/tmpdir DISPLAY=$display XDG_RUNTIME_DIR=$tmp/run DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/run/bus|/var/run/nscd/socket $tmp/run/bus"
)
mkdir -m 700 "$tmp/norun"
for row in "${sessions[@]}"; do
  IFS='|' read -r name envs extra <<<"$row"
  rm -rf "$tmp/home" "$tmp/tmpdir" "$tmp/trace"
  mkdir -p "$tmp/home" "$tmp/tmpdir" "$tmp/trace"
  read -r -a vars <<<"$envs"
  for v in UBSAN_OPTIONS LSAN_OPTIONS; do [[ -n ${!v:-} ]] && vars+=("$v=${!v}"); done
  # LeakSanitizer cannot run under a tracer; the other tests look for leaks.
  vars+=("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
  echo "$name:"
  (cd "$tmp/home" && exec env -i "${vars[@]}" strace -f -ff -y -qq -o "$tmp/trace/trace" \
    -e trace=%file,%network,%process,%desc "$prog") >/dev/null 2>"$tmp/err" &
  pid=$!
  # strace's own process is the parent; the program is its child.
  child=
  for ((i = 0; i < 100; i++)); do
    child=$(pgrep -P "$pid" | head -n 1)
    [[ -n $child ]] && break
    sleep 0.1
  done
  ok=1
  if [[ -z $child ]] || ! play_once "$child"; then
    echo "  no window came"
    ok=0
  fi
  wait_status "$pid" 60
  [[ $status == 0 ]] || { echo "  ended with status $status"; ok=0; }
  [[ -s $tmp/err ]] && { echo "  stderr: $(head -n 3 "$tmp/err")"; ok=0; }
  check_trace "$tmp/trace" "$x_socket $extra" || ok=0
  left=$(find "$tmp/home" "$tmp/tmpdir" "$tmp/norun" -mindepth 1 | head -n 3)
  [[ -z $left ]] || { echo "  left behind: $left"; ok=0; }
  echo "  calls traced: $(cat "$tmp/trace"/trace.* | wc -l), threads: $(ls "$tmp/trace" | wc -l)," \
    "connections: $(cat "$tmp/trace"/trace.* | grep -c '^connect(' )"
  if ((ok)); then echo "  ok"; else echo "  FAIL"; failures=$((failures + 1)); fi
done
echo "$failures of ${#sessions[@]} runs failed"
((failures == 0))
