# Helpers of the benchmark scripts that run programs on an X server (sourced, not run).

# Makes a temporary folder $tmp and starts a private Xvfb with DISPLAY pointing at it; both go
# when the script ends. -noreset: like a desktop session, the server keeps going between the
# clients it serves. The screen is large enough for the table at 3x.
start_bench_xvfb() {
  tmp=$(mktemp -d)
  bench_xvfb_pid=
  trap '[[ -n $bench_xvfb_pid ]] && kill "$bench_xvfb_pid" 2>/dev/null; rm -rf "$tmp"' EXIT
  # shellcheck source=../tests/support/xvfb.sh
  source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/xvfb.sh"
  xvfb_start 1600x1600x24 "$tmp" -noreset || exit 1
  bench_xvfb_pid=$xvfb_pid
  export DISPLAY=$xdisplay
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
