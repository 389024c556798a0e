# Starts a private Xvfb for a test or a benchmark (sourced, not run). xvfb_start SCREEN FOLDER
# [Xvfb arguments...] starts one with that screen (such as 1280x1024x24), taking no TCP clients,
# its log in FOLDER/xvfb.log, and sets xdisplay (":N") and xvfb_pid once it takes clients;
# returns 1 with the log on stderr when it has not come up within 30 s. The caller ends it.
xvfb_start() {
  local screen=$1 dir=$2 fifo number
  shift 2
  fifo=$(mktemp -u "$dir/displayfd.XXXXXX")
  mkfifo "$fifo"
  # Xvfb writes its display number to the pipe once it accepts clients.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$fifo" 2>>"$dir/xvfb.log" &
  xvfb_pid=$!
  if ! read -r -t 30 number <"$fifo"; then
    rm -f "$fifo"
    echo "Xvfb did not start: $(cat "$dir/xvfb.log")" >&2
    return 1
  fi
  rm -f "$fifo"
  xdisplay=":$number"
}
