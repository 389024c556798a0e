#!/usr/bin/env bash
# Runs the Windows build's tests under Wine, each alone as well as with the others: the build's
# own Wine prefix (made and set up on first use) and the build's virtual display (started when
# none is up, with room for the table at 192 DPI). The build's test programs run through it (it
# is their emulator); the checks below play the real program from outside, by keys and mouse
# (xdotool) and by the probe, and are tests of the build too (tests/wnd/win32/CMakeLists.txt).
#
# Usage: wine.sh BUILD LOADER PROGRAM.exe [ARGS...]   a program of the build, under Wine
#        wine.sh BUILD LOADER --check NAME            one check (see the functions below)
#        wine.sh BUILD LOADER --start                 the display and the prefix set up
#        wine.sh BUILD LOADER --stop                  the Wine session and the display ended
# BUILD is the build folder, LOADER the Wine loader of its architecture.
set -euo pipefail
build=$(cd "$1" && pwd)
wine=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
state=$build/wine-display # the display's number and its server's process id
probe_exe=$build/tests/wnd/win32/corvanta_probe.exe
program_exe=$build/app/corvanta.exe
shots=$build/screenshots

fail() {
  echo "wine.sh: $*" >&2
  exit 1
}

export WINEPREFIX=$build/wineprefix
export WINELOADER=$wine
case $wine in
  *64) export WINEARCH=win64 ;;
  *) export WINEARCH=win32 ;;
esac
export WINEDEBUG=-all
# No .NET or HTML engine: the program needs neither, and Wine would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="

# A .reg file as regedit reads it: UTF-16 with a byte order mark and CR LF line ends.
write_reg() {
  { printf '\xff\xfe'; sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE; } >"$1"
}

# Sets Wine's display DPI (LogPixels) for the programs started from now on: the Wine session
# reads it when it starts, so the session is ended (no program of the build runs meanwhile).
set_dpi() {
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
  wineserver -k 2>/dev/null || true
  wineserver -w
}

setup_prefix() {
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    "$wine" wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
  # The template fonts are not there under Wine; fonts of the same design stand in. The table's
  # is one em tall, as the template's font is, so the dialog units, which follow the font's line
  # height, come out as on Windows (IPA Mincho is 1.1 em tall: its line height is 2 pixels over
  # the em at every size). The system's UI font (menus, tooltips) reaches the IPA glyphs through
  # font linking, as on Windows.
  # Without a window manager on the virtual display, Wine draws the window frames itself.
  write_reg "$build/wine-settings.reg" <<'EOF'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"ＭＳ 明朝"="Ume Mincho"
"ＭＳ Ｐゴシック"="IPAPGothic"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Decorated"="N"
EOF
  # Wine's frame draws its caption buttons with Marlett, which it does not find on its own here.
  cp -u /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  "$wine" regedit /S "$build/wine-settings.reg"
  "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v Tahoma /t REG_MULTI_SZ /d 'ipagp.ttf,IPAPGothic' /f >/dev/null
  set_dpi 96
}

display_up() {
  local number pid
  [[ -f $state/display && -f $state/pid ]] || return 1
  read -r number <"$state/display" && read -r pid <"$state/pid" || return 1
  kill -0 "$pid" 2>/dev/null && [[ -S /tmp/.X11-unix/X${number#:} ]] || return 1
  export DISPLAY=$number
}

# The display up and the prefix set, once for the build, under a lock: tests started side by
# side find both ready. The display outlives this script (it is the Wine session's), until
# --stop; its output goes to its log, so that no test's output waits on it.
ensure_session() {
  mkdir -p "$state"
  exec 9>"$state/lock"
  flock 9
  if ! display_up; then
    # A Wine session of a display gone is ended: its programs would find no display.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    # shellcheck source=../../support/xvfb.sh
    source "$here/../../support/xvfb.sh"
    xvfb_start 2048x1536x24 "$state" -noreset </dev/null >/dev/null 9>&- ||
      fail "no virtual display"
    echo "$xdisplay" >"$state/display"
    echo "$xvfb_pid" >"$state/pid"
    export DISPLAY=$xdisplay
  fi
  [[ -f $WINEPREFIX/.corvanta-set ]] || { setup_prefix && touch "$WINEPREFIX/.corvanta-set"; }
  flock -u 9
  exec 9>&-
}

stop_session() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  if [[ -f $state/pid ]]; then
    kill "$(cat "$state/pid")" 2>/dev/null || true
  fi
  rm -rf "$state"
}

# --- The checks: each plays the real program from outside. ---

# Runs a command until it succeeds, for at most $1 seconds.
poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

probe() {
  "$wine" "$probe_exe" "$@"
}

# True when the table's state has every line given.
state_has() {
  local state
  state=$(probe state) || return 1
  local line
  for line in "$@"; do
    grep -qxF -- "$line" <<<"$state" || return 1
  done
}

# The value of key $1 in the table's state.
state_value() {
  probe state | sed -n "s/^$1=//p"
}

no_menu() {
  ! probe menu
}

click_control() {
  local x y
  read -r x y < <(probe where "$1") || fail "no control $1 in the table window"
  xdotool mousemove --sync "$x" "$y" click 1
}

shot() {
  import -window root "$shots/$1.png"
  echo "Screenshot: $shots/$1.png"
}

program_pid=""
table_wid=""

# Starts the program and waits for its table window, which it gives the keyboard focus: no
# window manager does that on the virtual display.
start_program() {
  "$wine" "$program_exe" &
  program_pid=$!
  table_wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Corvanta$' | head -n 1) ||
    fail "no window titled Corvanta within 60 s"
  xdotool windowfocus --sync "$table_wid"
  poll 30 probe state >/dev/null || fail "the probe cannot read the table window"
}

program_ended() {
  ! kill -0 "$program_pid" 2>/dev/null
}

# A check that fails leaves no program of it running (nor one holding ctest's output).
end_check() {
  local status=$?
  [[ -z $program_pid ]] || kill "$program_pid" 2>/dev/null || true
  exit $status
}

# Waits for the program to end after $1, and checks that it ended well.
expect_exit() {
  poll 30 program_ended || fail "$1 did not end the program"
  local status=0
  wait "$program_pid" || status=$?
  [[ $status -eq 0 ]] || fail "the program ended with status $status after $1"
}

# With no display the table's window cannot be made: the program says so in one line on stderr
# and ends with status 1. The Wine session is ended before and after, so that the program starts
# one without a display and the programs after it get one again.
check_failed_start() {
  local status=0 said
  wineserver -k 2>/dev/null || true
  wineserver -w
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$wine" "$program_exe" 2>&1 >/dev/null) ||
    status=$?
  wineserver -k 2>/dev/null || true
  wineserver -w
  said=${said//$'\r'/} # the C library's text mode ends a line with CR LF
  [[ $status -eq 1 ]] || fail "with no display the program ended with status $status, not 1"
  [[ $said == "corvanta: cannot open the table's window" ]] ||
    fail "with no display the program said: $said"
  echo "With no display: status 1 and \"$said\""
}

# Deals played by sent messages alone, each showdown checked against our scorer; then About.
check_played() {
  start_program
  local status=0
  timeout 300 "$wine" "$probe_exe" play "$program_exe" 6 || status=$?
  if [[ $status -ne 0 ]]; then
    import -window root "$shots/played-check-failed.png" || true
    fail "the played check failed (status $status): $(probe state | tr '\n' ' ')"
  fi
  expect_exit "Finish"
}

# A deal read as a screen reader reads it, from another process (AccessibleObjectFromWindow):
# each card named, and each box described, by the card its image shows, step by step (every
# other reading is the parity table's session of the same deal); then, with an event hook set
# before the program starts (the probe starts it), one alert that reads as the news and one name
# change of the message area per new message.
check_screen_reader() {
  start_program
  local status=0
  timeout 300 "$wine" "$probe_exe" reader "$program_exe" || status=$?
  [[ $status -eq 0 ]] || fail "the screen reader's check failed (status $status)"
  expect_exit "Finish"
  timeout 300 "$wine" "$probe_exe" events "$program_exe" || status=$?
  [[ $status -eq 0 ]] || fail "the screen reader's events check failed (status $status)"
}

# What the parity table cannot state of a deal by the mouse (its session "A deal by the mouse"
# plays the clicks, the exchange, the showdown and the About box on every backend): the card
# pictures' sizes before and after Start, Bet's tooltip through the relayed mouse moves, the
# About entry of the real system menu by Alt+Space, the table disabled under the About box, and
# the screenshots.
check_mouse_deal() {
  start_program
  state_has 'enabled.1016=0' 'enabled.1017=0' 'enabled.1015=1' 'enabled.1018=1' 'message=' \
    'focus=1015' 'card.1020=0 23x21' 'card.1021=0 23x21' 'tooltips=4' ||
    fail "the table after start-up is not as expected: $(probe state)"
  shot 1-start

  click_control 1015
  poll 30 state_has 'message=カード交換はあと5回できます。' ||
    fail "Start did not deal: $(probe state)"
  local cards=() id
  for id in $(seq 1020 1029); do cards+=("card.$id=1 71x96"); done
  state_has 'enabled.1016=1' 'enabled.1017=1' "${cards[@]}" ||
    fail "after Start the cards or buttons are wrong: $(probe state)"
  # The mouse rests on Bet: its tooltip shows through the relayed mouse moves.
  local x y
  read -r x y < <(probe where 1017)
  xdotool mousemove --sync "$x" "$y"
  poll 30 state_has 'tooltip.visible=1' || fail "no tooltip over Bet"
  shot 2-dealt

  # A click where the mouse rests, on Bet (a synced move to where it already is waits long).
  xdotool click 1
  poll 30 state_has 'enabled.1016=0' 'enabled.1017=0' || fail "Bet did not show down"
  shot 3-showdown

  # The About entry of the real system menu, by keyboard: Alt+Space, then Up to the last item
  # (Wine's own "About Wine" entry shares the mnemonic A) and Enter.
  xdotool windowfocus --sync "$table_wid"
  xdotool key alt+space
  poll 30 probe menu || fail "Alt+Space opened no system menu"
  xdotool key Up
  shot 4-system-menu
  xdotool key Return
  local about
  about=$(timeout 30 xdotool search --sync --onlyvisible --name '^Corvantaのﾊﾞｰｼﾞｮﾝ情報$' |
    head -n 1) || fail "the About entry opened no About box"
  poll 30 state_has 'enabled=0' || fail "the table stays enabled under the About box"
  shot 5-about
  xdotool windowfocus --sync "$about"
  xdotool key Return
  poll 30 state_has 'enabled=1' || fail "Enter did not close the About box"

  xdotool windowfocus --sync "$table_wid"
  xdotool key Escape
  expect_exit Esc
}

# The window's menu by its keys: Shift+F10 and the Menu key open the system menu, at the table,
# and Esc closes the menu alone, the game going on (the dealt message and the buttons as they
# were); Esc goes back up one level at a time, as in a menu bar: from the popup to the system
# menu's own level, which the system keeps in menu mode, and from there out of the menu. By the
# Menu key, Up reaches the About entry, the last, and Enter opens the About box.
check_menu_keys() {
  start_program
  xdotool key Return
  poll 30 state_has 'message=カード交換はあと5回できます。' || fail "Enter did not deal"
  local key
  for key in shift+F10 Menu; do
    xdotool key "$key"
    poll 30 probe menu || fail "$key opened no system menu"
    [[ $key == Menu ]] && shot 6-menu-key
    xdotool key Escape
    poll 30 no_menu || fail "Esc did not close the menu opened by $key"
    if state_has 'menumode=1'; then
      xdotool key Escape
      poll 30 state_has 'menumode=0' || fail "a second Esc left the menu mode on"
    fi
    program_ended && fail "Esc with the menu open by $key ended the program"
    state_has 'message=カード交換はあと5回できます。' 'enabled=1' 'enabled.1017=1' ||
      fail "Esc with the menu open by $key changed the table: $(probe state)"
  done
  xdotool key Menu
  poll 30 probe menu || fail "the Menu key opened no system menu"
  xdotool key Up Return
  local about
  about=$(timeout 30 xdotool search --sync --onlyvisible --name '^Corvantaのﾊﾞｰｼﾞｮﾝ情報$' |
    head -n 1) || fail "the About entry by the Menu key opened no About box"
  xdotool windowfocus --sync "$about"
  xdotool key Return
  poll 30 state_has 'enabled=1' || fail "Enter did not close the About box"
  xdotool windowfocus --sync "$table_wid"
  xdotool key Escape
  expect_exit "Esc after the menu"
}

# At 96, 120, 144, 168 and 192 DPI: the program is per-monitor DPI-aware; its client area and
# every control are where the dialog manager puts the template's dialog units with the
# template's font at that DPI, to the pixel (the probe measures the font's base units); the
# About box's icon is of the scaled size; and deals played by sent messages show every card as
# drawn for the DPI (the probe tells them apart by those drawings alone); the focused check
# box's mark comes and goes without a dot left. A screenshot of a showdown at each. The font
# standing in for the template's is em-tall as that one is, so the line height, hence the height
# of a dialog unit, follows the DPI. At the whole and half scales the client area is also the
# one at 96 DPI times the scale within 2 %; at 120 and 168 DPI the font's average letter width,
# a whole number of pixels, is further from the scale (8 and 11 pixels for 7.5 and 10.5), and
# the departure is printed.
check_dpi() {
  trap 'set_dpi 96; end_check' EXIT
  local dpi base="" size
  for dpi in 96 120 144 168 192; do
    set_dpi "$dpi"
    # The check boxes' focus mark, whose dots are as many pixels as the DPI scales one to.
    "$wine" "$build/tests/wnd/win32/focusmark_test.exe" >"$build/focusmark-$dpi.log" 2>&1 ||
      fail "the focus mark at $dpi DPI: $(grep -m 3 'shows' "$build/focusmark-$dpi.log")"
    start_program
    [[ $(state_value dpi) == "$dpi" ]] || fail "the table is not drawn for $dpi DPI: $(probe state)"
    [[ $(state_value awareness) == per-monitor* ]] ||
      fail "the program is not per-monitor DPI-aware: $(state_value awareness)"
    size=$(state_value client)
    [[ $size == "$(state_value client.font)" ]] ||
      fail "client area $size at $dpi DPI, where the template and font give $(state_value client.font)"
    local layout status=0
    layout=$(probe layout) || status=$?
    [[ $status -eq 0 ]] ||
      fail "at $dpi DPI the controls are not where the template puts them: $(grep -F 'the template gives' <<<"$layout")"
    echo "At $dpi DPI: every control where the template puts it, $(head -n 1 <<<"$layout")"
    [[ -n $base ]] || base=$size
    # Prints how far each side is from the scale; fails when either is off by more than 2 %
    # at a whole or half scale.
    awk -v s="$size" -v b="$base" -v d="$dpi" 'BEGIN {
      split(s, c, "x"); split(b, o, "x"); k = d / 96
      for (i = 1; i <= 2; i++) off[i] = c[i] / (o[i] * k) - 1
      printf "At %d DPI: client area %s, %+.1f %% wide and %+.1f %% high from the scale\n", d, s,
        off[1] * 100, off[2] * 100
      exit d % 48 == 0 && (off[1] < -0.02 || off[1] > 0.02 || off[2] < -0.02 || off[2] > 0.02) }' ||
      fail "client area $size at $dpi DPI is not $base times $dpi/96 within 2 %"
    status=0
    timeout 120 "$wine" "$probe_exe" play "$program_exe" 2 stay || status=$?
    [[ $status -eq 0 ]] || fail "the played check at $dpi DPI failed (status $status)"
    import -window "$table_wid" "$shots/dpi-$dpi.png"
    echo "Screenshot: $shots/dpi-$dpi.png"
    probe finish
    expect_exit Finish
  done
}

case ${1:-} in
  --start)
    stop_session
    ensure_session
    echo "Wine session for $build on display $DISPLAY"
    ;;
  --stop)
    stop_session
    ;;
  --check)
    [[ $# -eq 2 ]] && declare -F "check_$2" >/dev/null || fail "no check named ${2:-}"
    ensure_session
    mkdir -p "$shots"
    trap end_check EXIT
    "check_$2"
    echo "Check $2 under Wine: passed"
    ;;
  *.exe)
    ensure_session
    exec "$wine" "$@"
    ;;
  *)
    fail "usage: wine.sh BUILD LOADER PROGRAM.exe [ARGS...] | --check NAME | --start | --stop"
    ;;
esac
