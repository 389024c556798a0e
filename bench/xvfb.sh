# Helpers of the benchmark scripts that run programs on an X server (sourced, not run).

# Makes a temporary folder $tmp and starts a private Xvfb with DISPLAY pointing at it; both go
# when the script ends. -noreset: like a desktop session, the server keeps going between the
# clients it serves. The screen is large enough for the table at 3x.
start_bench_xvfb() {
  tmp=$(mktemp -d)
  bench_xvfb_pid=
  trap '[[ -n $bench_xvfb_pid ]] && kill "$bench_xvfb_pid" 2>/dev/null; rm -rf "$tmp"' EXIT
  mkfifo "$tmp/displayfd"
  Xvfb -displayfd 3 -screen 0 1600x1600x24 -nolisten tcp -noreset 3>"$tmp/displayfd" 2>"$tmp/xvfb.log" &
  bench_xvfb_pid=$!
  local number
  read -r -t 30 number <"$tmp/displayfd" || { echo "Xvfb did not start: $(cat "$tmp/xvfb.log")" >&2; exit 1; }
  export DISPLAY=":$number"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
