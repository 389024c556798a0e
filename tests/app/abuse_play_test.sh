#!/usr/bin/env bash
# Random play on the built program's real window under Xvfb, through XTest (xdotool): clicks
# anywhere in the window, keys, the context menu, the About box, exits and restarts. After each
# burst the window must still repaint (unmapped and mapped again, it shows what it showed) and,
# over a program's life, its resident memory must not grow.
# Usage: abuse_play_test.sh <corvanta> [seconds] [sanitized] [seed]   (defaults: 60 s, plain,
#        a seed from the clock; CORVANTA_TEST_SEED in the environment overrides the seed;
#        sanitized: no memory-growth check, the sanitizer's quarantine grows). A failed run
#        prints the command that replays it.
set -uo pipefail
prog=$(realpath "$1")
seconds=${2:-60}
sanitized=${3:-}
seed=${CORVANTA_TEST_SEED:-${4:-$(date +%s)}}
here=$(dirname "$0")
# shellcheck source=xserver.sh
source "$here/xserver.sh"
for tool in Xvfb xdotool xwd; do command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }; done
RANDOM=$seed
# Memory may grow by this much over a life (caches filling on first use are in the baseline).
growth_limit_kb=4096

start_xvfb
export DISPLAY=$xdisplay
echo "random play for ${seconds}s on $DISPLAY, seed $seed$([[ -n $sanitized ]] && echo ', sanitized build')"

failures=0
problem() {
  echo "  FAULT: $*"
  failures=$((failures + 1))
}

# The window's size decides where clicks may land; the Finish button (the bottom right one of
# the 96 DPI layout) is left to the deliberate exits so that lives last.
width=476
height=494
finish_x0=368 finish_y0=444 finish_x1=458 finish_y1=481
keys=(Tab shift+Tab space Up Down Left Right Home End F1 alt+s alt+c alt+b a x 1 shift+F10)

# One burst: $1 actions, as one xdotool command chain; counts go into the totals.
burst() {
  local n=$1 chain=() i x y r
  for ((i = 0; i < n; i++)); do
    r=$((RANDOM % 100))
    if ((r < 50)); then
      x=$((RANDOM % width)) y=$((RANDOM % height))
      if ((x >= finish_x0 && x <= finish_x1 && y >= finish_y0 && y <= finish_y1)); then x=$((x - 120)); fi
      chain+=(mousemove --window "$window" "$x" "$y" click $((RANDOM % 4 == 0 ? 2 : 1)))
      clicks=$((clicks + 1))
    elif ((r < 60)); then
      # The context menu by the right button, then its About entry or Esc to close it.
      x=$((RANDOM % width)) y=$((RANDOM % (height - 60)))
      chain+=(mousemove --window "$window" "$x" "$y" click 3 sleep 0.15)
      if ((RANDOM % 2)); then
        chain+=(key a sleep 0.2)
        for ((j = RANDOM % 4; j > 0; j--)); do
          chain+=(mousemove --window "$window" $((RANDOM % width)) $((RANDOM % height)) click 1)
        done
        chain+=(key Return sleep 0.1)
        abouts=$((abouts + 1))
      else
        # A click beside the menu closes it; were it not open, the click lands on a label.
        chain+=(mousemove --window "$window" 5 5 click 1)
      fi
      menus=$((menus + 1))
    elif ((r < 90)); then
      local k=${keys[RANDOM % ${#keys[@]}]}
      if [[ $k == alt+? ]]; then
        # A mnemonic: Alt held down across the letter, as a hand does.
        chain+=(keydown Alt_L key "${k#alt+}" keyup Alt_L)
      else
        chain+=(key "$k")
      fi
      [[ $k == shift+F10 ]] && chain+=(sleep 0.15 mousemove --window "$window" 5 5 click 1)
      presses=$((presses + 1))
    else
      chain+=(mousemove --window "$window" $((RANDOM % width)) $((RANDOM % height)) sleep 0.05)
      moves=$((moves + 1))
    fi
  done
  xdotool "${chain[@]}" 2>/dev/null
  actions=$((actions + n))
}

# The checksum of what the window shows now.
shot() { xwd -silent -id "$window" 2>/dev/null | md5sum | cut -d' ' -f1; }

# Unmaps and maps the window and waits for it to show the same picture as before.
check_repaint() {
  xdotool mousemove 1020 760 sleep 0.4 2>/dev/null
  xdotool windowfocus --sync "$window" 2>/dev/null
  sleep 0.2
  local before after deadline=$((SECONDS + 10))
  before=$(shot)
  xdotool windowunmap --sync "$window" windowmap --sync "$window" windowfocus --sync "$window" 2>/dev/null
  while ((SECONDS < deadline)); do
    after=$(shot)
    [[ $after == "$before" ]] && { repaints=$((repaints + 1)); return 0; }
    sleep 0.2
  done
  return 1
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

# A deliberate way out, as a player ends the game.
exit_by_player() {
  case $((RANDOM % 3)) in
  0) xdotool windowfocus --sync "$window" key Escape 2>/dev/null; echo "Esc" ;;
  1) xdotool mousemove --window "$window" 413 462 click 1 2>/dev/null; echo "Finish" ;;
  2) xdotool mousemove --window "$window" 200 200 click 3 sleep 0.15 key a sleep 0.3 key Escape sleep 0.2 \
       windowfocus --sync "$window" key Escape 2>/dev/null; echo "About, then Esc" ;;
  esac
}

actions=0 clicks=0 menus=0 abouts=0 presses=0 moves=0 repaints=0 lives=0 max_growth=0
deadline=$((SECONDS + seconds))
while ((SECONDS < deadline)); do
  lives=$((lives + 1))
  env -i PATH="$PATH" HOME="$tmp" LANG=C.UTF-8 DISPLAY="$DISPLAY" \
    ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} \
    ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS} "$prog" >/dev/null 2>"$tmp/err" &
  pid=$!
  pids+=("$pid")
  window=$(find_window "$pid" "$DISPLAY" 60)
  if [[ -z $window ]]; then
    problem "life $lives: no window"
    break
  fi
  xdotool windowfocus --sync "$window" 2>/dev/null
  bursts=0 baseline= rss= ended=
  while ((SECONDS < deadline)); do
    burst 40
    bursts=$((bursts + 1))
    if ! kill -0 "$pid" 2>/dev/null; then
      ended="by play"
      break
    fi
    check_repaint || { problem "life $lives, burst $bursts: the window did not repaint"; break 2; }
    rss=$(rss_kb "$pid")
    ((bursts == 2)) && baseline=$rss
    if ((bursts >= 3 && RANDOM % 8 == 0)); then
      ended=$(exit_by_player)
      break
    fi
  done
  [[ -z $ended ]] && ended=$(exit_by_player)
  # Esc again should the player's way out have been lost on a busy machine (then it says so).
  for ((i = 0; i < 50; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    ended+=" (then Esc)"
    press_escape_until_gone "$pid" "$window" "$DISPLAY" 20
  fi
  wait_status "$pid" 30
  [[ $status == 0 ]] || problem "life $lives: ended $ended with status $status"
  [[ -s $tmp/err ]] && problem "life $lives: stderr: $(head -c 300 "$tmp/err")"
  line="life $lives: $bursts bursts, ended $ended, status $status"
  if [[ -n $baseline && -n $rss ]] && ((bursts >= 4)); then
    growth=$((rss - baseline))
    ((growth > max_growth)) && max_growth=$growth
    line+=", resident $((baseline / 1024)) -> $((rss / 1024)) MB"
    [[ -z $sanitized ]] && ((growth > growth_limit_kb)) && problem "life $lives: resident memory grew by $growth KB"
  fi
  echo "$line"
done
echo "tried: $actions actions ($clicks clicks, $presses keys, $menus context menus, $abouts About boxes," \
  "$moves moves) over $lives lives; $repaints repaints checked; largest growth over a life $max_growth KB"
echo "found: $failures fault(s)"
((failures == 0)) || echo "replay: $0 $1 $seconds '$sanitized' $seed"
((failures == 0))
