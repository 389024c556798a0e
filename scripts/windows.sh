#!/usr/bin/env bash
# Cross-builds the Windows program, 64-bit and 32-bit, and tests both under Wine.
#
# Installs what is missing, cross-builds build-win64/ (x86-64) and build-win32/ (i686), each with
# rcgen for this machine and the core and table tests, checks the version record and the resources
# of each corvanta.exe, then for each, under Wine on a virtual display: runs the tests, plays deals
# by sent messages against our own scorer, and plays a deal and tries the dialog keys by mouse and
# keyboard; screenshots go to build-win64/screenshots/ and build-win32/screenshots/. Each build
# has its own Wine prefix of its own architecture. Part of scripts/test.sh.
#
# Usage: scripts/windows.sh            both builds, their portable zips and the checks
#        scripts/windows.sh x86_64     one of them (x86_64 or i686)
#        scripts/windows.sh --zip      both builds and their zips (in build-dist/), no checks
set -euo pipefail
cd "$(dirname "$0")/.."

arches=(x86_64 i686)
[[ $# -gt 0 && $1 != --* ]] && arches=("$@")

# Sets the build folder, tools and Wine loader of one architecture.
use_arch() {
  arch=$1
  triple=$arch-w64-mingw32
  case $arch in
    # The 64-bit loader itself: Debian's wine wrapper starts the 32-bit one when it is installed.
    x86_64) build=build-win64 wine=/usr/lib/wine/wine64 winearch=win64 ;;
    i686) build=build-win32 wine=/usr/lib/wine/wine winearch=win32 ;;
    *) fail "unknown architecture $arch (x86_64 or i686)" ;;
  esac
  probe_exe=$build/tests/wnd/win32/corvanta_probe.exe
  program_exe=$build/app/corvanta.exe
  shots=$build/screenshots
}

fail() {
  echo "windows.sh: $*" >&2
  exit 1
}

install_missing() {
  scripts/deps.sh --only cmake ninja-build g++ googletest \
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686 \
    wine wine64 wine32:i386 fonts-wine \
    xvfb xauth xdotool imagemagick fonts-horai-umefont fonts-ipafont-gothic zip
}

build_program() {
  # The cross build builds its own rcgen for this machine: it runs during the build.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-$arch.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" >/dev/null
  cmake --build "$build" -j "$(nproc)"
  echo "$program_exe: $(stat -c %s "$program_exe") bytes"
}

# A text as windres prints it in a dump: ASCII as is, anything else as \x escapes of UTF-16.
rc_escaped() {
  perl -CSA -e 'print join "", map { ord($_) < 128 ? $_ : sprintf("\\x%x", ord($_)) } split //, $ARGV[0]' "$1"
}

check_resources() {
  local dump=$build/corvanta-resources.rc
  "$triple-windres" -i "$program_exe" -O rc -o "$dump"
  local expected=(
    ' FILEVERSION 2009, 2, 21, 0'
    ' PRODUCTVERSION 2009, 2, 21, 0'
    ' FILEFLAGSMASK 0x3f'
    ' FILEOS 0x4'
    ' FILETYPE 0x1'
    '    BLOCK "041104b0"'
    '      VALUE "Comments", ""'
    '      VALUE "CompanyName", ""'
    "      VALUE \"FileDescription\", L\"$(rc_escaped 'Corvanta MFC ｱﾌﾟﾘｹｰｼｮﾝ')\""
    '      VALUE "FileVersion", "2009, 2, 21, 0"'
    '      VALUE "InternalName", "Corvanta"'
    '      VALUE "LegalTrademarks", ""'
    '      VALUE "PrivateBuild", ""'
    "      VALUE \"ProductName\", L\"$(rc_escaped 'Corvanta ｱﾌﾟﾘｹｰｼｮﾝ')\""
    '      VALUE "ProductVersion", "2009, 2, 21, 0"'
    '      VALUE "SpecialBuild", ""'
    '    VALUE "Translation", 0x411, 1200'
    '100 DIALOG 0, 0, 235, 55'
    '102 DIALOGEX 0, 0, 317, 329'
    'STYLE 0x80c800c0'
    'STYLE 0x90c800c0'
    'EXSTYLE 0x40000'
    "FONT 9, L\"$(rc_escaped 'ＭＳ 明朝')\""
    "FONT 9, L\"$(rc_escaped 'ＭＳ Ｐゴシック')\""
    "  101, L\"$(rc_escaped 'Corvanta のﾊﾞｰｼﾞｮﾝ情報(&A)...')\""
    '307 14 /* RT_GROUP_ICON */'
    '305 2 /* RT_BITMAP */'
  )
  local line
  for line in "${expected[@]}"; do
    grep -qxF -- "$line" "$dump" || fail "resource dump $dump lacks: $line"
  done
  # The two 16-colour icon images, 32 and 16 pixels square, of 744 and 296 bytes.
  local icon
  for icon in '"\040\040\020\000", 1, 4, 0x2e8L, 1,' '"\020\020\020\000", 1, 4, 0x128L, 2'; do
    grep -qF -- "$icon" "$dump" || fail "resource dump $dump lacks the icon image: $icon"
  done
  # No file date, no flags, and every resource in Japanese.
  grep -q 'FILEFLAGS \|FILEDATE' "$dump" && fail "version record has flags or a date"
  grep '^LANGUAGE' "$dump" | grep -vqx 'LANGUAGE 17, 1' && fail "a resource is not in Japanese"
  # The About box and the manifest name the project's version; the record's numbers stay fixed.
  local version
  version=$(sed -n 's/^project(Corvanta VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  grep -qF -- "CONTROL \"Corvanta Version $version\", 65535," "$dump" ||
    fail "the About box of $program_exe does not say version $version"
  grep -qF -- "name=\"\"Corvanta\"\" version=\"\"$version.0.0\"\"" "$dump" ||
    fail "the manifest of $program_exe does not name version $version"
  local bitmaps
  bitmaps=$(grep -c '^[0-9]* 2 /\* RT_BITMAP \*/$' "$dump")
  [[ $bitmaps -eq 53 ]] || fail "expected 53 card images, found $bitmaps"
  echo "Version record and resources of $program_exe: as in res/corvanta.rc"
}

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

click_control() {
  local x y
  read -r x y < <(probe where "$1") || fail "no control $1 in the table window"
  xdotool mousemove --sync "$x" "$y" click 1
}

shot() {
  import -window root "$shots/$1.png"
  echo "Screenshot: $shots/$1.png"
}

# A .reg file as regedit reads it: UTF-16 with a byte order mark and CR LF line ends.
write_reg() {
  { printf '\xff\xfe'; sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE; } >"$1"
}

setup_wine() {
  export WINEPREFIX=$PWD/$build/wineprefix
  export WINELOADER=$wine
  export WINEARCH=$winearch
  export WINEDEBUG=-all
  # No .NET or HTML engine: the program needs neither, and Wine would offer to download them.
  export WINEDLLOVERRIDES="mscoree,mshtml="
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
  set_dpi 96
  "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v Tahoma /t REG_MULTI_SZ /d 'ipagp.ttf,IPAPGothic' /f >/dev/null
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

# Waits for the program to end after $1, and checks that it ended well.
expect_exit() {
  poll 30 program_ended || fail "$1 did not end the program"
  local status=0
  wait "$program_pid" || status=$?
  [[ $status -eq 0 ]] || fail "the program ended with status $status after $1"
}

# One deal by mouse, the About box from the system menu, and Esc.
play_deal() {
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

  click_control 1010
  poll 30 state_has 'check.1010=1' || fail "the first box did not tick"
  click_control 1016
  poll 30 state_has 'message=カード交換はあと4回できます。' 'check.1010=0' ||
    fail "ChangeCard did not exchange: $(probe state)"

  click_control 1017
  poll 30 state_has 'enabled.1016=0' 'enabled.1017=0' || fail "Bet did not show down"
  state_has 'message=カード交換はあと4回できます。' && fail "the showdown left the count message"
  program_ended && fail "the program ended during the deal"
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

# The dialog manager's keys: Enter right after start-up deals (the first focus makes Start the
# default button), F1 does nothing, Tab and Space work the boxes, Enter on a box ends the
# program; Alt+F4 ends a second run; in a third, after Bet by Space and by Alt+B the focus is
# on Start, Enter deals and Esc ends the game.
use_keyboard() {
  start_program
  xdotool key Return
  poll 30 state_has 'message=カード交換はあと5回できます。' 'focus=1015' ||
    fail "Enter right after start-up did not deal: $(probe state)"
  xdotool key F1 Tab
  poll 30 state_has 'focus=1010' || fail "Tab did not reach the first box: $(probe state)"
  state_has 'message=カード交換はあと5回できます。' 'enabled=1' || fail "F1 changed the table"
  xdotool key space
  poll 30 state_has 'check.1010=1' || fail "Space did not tick the box"
  xdotool key Return
  expect_exit "Enter on a box"

  start_program
  xdotool key alt+F4
  expect_exit Alt+F4

  # Bet turns the focused button off: the focus goes to Start first, so Enter deals again and
  # Esc still ends the game.
  start_program
  xdotool key Return
  poll 30 state_has 'message=カード交換はあと5回できます。' || fail "Enter did not deal"
  xdotool key Tab Tab Tab Tab Tab Tab Tab
  poll 30 state_has 'focus=1017' || fail "Tab did not reach Bet: $(probe state)"
  xdotool key space
  poll 30 state_has 'enabled.1017=0' 'focus=1015' || fail "after Bet the focus is not on Start: $(probe state)"
  xdotool key Return
  poll 30 state_has 'message=カード交換はあと5回できます。' 'enabled.1017=1' ||
    fail "Enter after Bet did not deal again: $(probe state)"
  xdotool key alt+b
  poll 30 state_has 'enabled.1017=0' || fail "Alt+B did not show down"
  xdotool key Escape
  expect_exit "Esc after Bet"
}

# A deal and the About box read as a screen reader reads them, from another process
# (AccessibleObjectFromWindow): every control's role, name, description and states, step by
# step; then, with an event hook set before the program starts (the probe starts it), one alert
# that reads as the news and one name change of the message area per new message.
screen_reader_check() {
  start_program
  local status=0
  timeout 300 "$wine" "$probe_exe" reader "$program_exe" || status=$?
  [[ $status -eq 0 ]] || fail "the screen reader's check failed (status $status)"
  expect_exit "Finish"
  timeout 300 "$wine" "$probe_exe" events "$program_exe" || status=$?
  [[ $status -eq 0 ]] || fail "the screen reader's events check failed (status $status)"
}

# With no display the table's window cannot be made: the program says so in one line on stderr
# and ends with status 1. The Wine session started without a display is ended again, so that the
# programs after it get one.
failed_start_check() {
  local status=0 said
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

# The parity table (tests/parity/sessions.txt) on the real program: every session played with
# real keys and clicks, each step checked on the focus, texts, ticks, enabled states and what a
# screen reader reads. It takes the keyboard, so it runs alone.
parity_check() {
  local status=0
  timeout 900 "$wine" "$build/tests/parity/parity_win32.exe" --gtest_brief=1 \
    >"$build/parity.log" 2>&1 || status=$?
  tail -n 3 "$build/parity.log"
  [[ $status -eq 0 ]] || fail "the parity table failed (status $status): $(grep -A 3 'Failure' "$build/parity.log" | head -n 20)"
}

# The cards, eval, table and application tests, built for Windows, under Wine.
run_unit_tests() {
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
}

# Deals played by sent messages alone, each showdown checked against our scorer; then About.
played_check() {
  start_program
  local status=0
  timeout 300 "$wine" "$probe_exe" play "$program_exe" 6 || status=$?
  if [[ $status -ne 0 ]]; then
    import -window root "$shots/played-check-failed.png" || true
    fail "the played check failed (status $status): $(probe state | tr '\n' ' ')"
  fi
  expect_exit "Finish"
}

# Sets Wine's display DPI (LogPixels) for the programs started from now on: the Wine session
# reads it when it starts, so the session is ended (no program is running at this point).
set_dpi() {
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
  wineserver -k 2>/dev/null || true
  wineserver -w
}

# The value of key $1 in the table's state.
state_value() {
  probe state | sed -n "s/^$1=//p"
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
dpi_check() {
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
  set_dpi 96
}

checks_under_wine() {
  setup_wine
  rm -rf "$shots"
  mkdir -p "$shots"
  failed_start_check
  run_unit_tests
  parity_check
  played_check
  screen_reader_check
  play_deal
  use_keyboard
  dpi_check
  wineserver -k || true
  echo "Windows program ($arch) under Wine: passed"
}

if [[ "${1:-}" == --under-xvfb ]]; then
  for a in "${@:2}"; do
    use_arch "$a"
    started=$SECONDS
    checks_under_wine
    echo "Checks under Wine ($a): $((SECONDS - started)) s"
  done
  exit 0
fi

# The portable zip of one build: corvanta-1.0-win64.zip or -win32.zip in build-dist/, holding
# the program, the licence, the Japanese and English README.txt (UTF-8 with a byte order mark
# and CR LF line ends, as Windows editors read them) and SHA256SUMS of the three; then checked
# as unpacked.
make_zip() {
  local version name stage list
  version=$(sed -n 's/^project(Corvanta VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  name=corvanta-$version-${build#build-}
  stage=$dist/stage/$name
  rm -rf "$stage" "$dist/$name.zip"
  mkdir -p "$stage"
  cp "$program_exe" "$stage/corvanta.exe"
  sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
  { printf '\xef\xbb\xbf'; sed 's/$/\r/' data/windows/README.txt; } >"$stage/README.txt"
  (cd "$stage" && sha256sum corvanta.exe LICENSE.txt README.txt >SHA256SUMS)
  # Dated as the last commit and with no owners or Unix times, so the same sources make the
  # same zip.
  local stamp
  stamp=$(TZ=UTC git log -1 --date=format-local:'%Y-%m-%d %H:%M:%S' --format=%cd 2>/dev/null ||
    echo '2026-01-01 00:00:00')
  TZ=UTC touch -d "$stamp" "$stage" "$stage"/*
  (cd "$dist/stage" && TZ=UTC zip -q -X "../$name.zip" \
    "$name/corvanta.exe" "$name/LICENSE.txt" "$name/README.txt" "$name/SHA256SUMS")

  rm -rf "$dist/check" && mkdir -p "$dist/check"
  (cd "$dist/check" && cmake -E tar xf "../$name.zip")
  list=$(cd "$dist/check" && find . -type f | sort | tr '\n' ' ')
  [[ $list == "./$name/LICENSE.txt ./$name/README.txt ./$name/SHA256SUMS ./$name/corvanta.exe " ]] ||
    fail "$name.zip holds $list"
  (cd "$dist/check/$name" && sha256sum --quiet -c SHA256SUMS) || fail "$name.zip: SHA256SUMS does not match"
  cmp -s "$dist/check/$name/corvanta.exe" "$program_exe" || fail "$name.zip: not the program built"
  grep -q '^\[日本語\]' "$dist/check/$name/README.txt" && grep -q '^\[English\]' "$dist/check/$name/README.txt" ||
    fail "$name.zip: README.txt lacks a language"
  rm -rf "$dist/check" "$dist/stage"
  echo "$dist/$name.zip: $(stat -c %s "$dist/$name.zip") bytes"
}

dist=build-dist
zip_only=0
if [[ ${1:-} == --zip ]]; then
  zip_only=1
  arches=(x86_64 i686)
fi
install_missing
for a in "${arches[@]}"; do
  use_arch "$a"
  started=$SECONDS
  build_program
  echo "Build ($a): $((SECONDS - started)) s"
  check_resources
  make_zip
done
(cd "$dist" && sha256sum corvanta-*-win*.zip >SHA256SUMS)
echo "Checksums of the zips: $dist/SHA256SUMS"
((zip_only == 0)) || exit 0

# Each architecture's checks on a virtual display of its own (with room for the table at 192
# DPI), side by side: their Wine prefixes and servers are apart. Display numbers are searched
# from a different start for each, so the two never race for one.
logs=() pids=()
for i in "${!arches[@]}"; do
  use_arch "${arches[$i]}"
  logs+=("$build/checks.log")
  xvfb-run -a -n $((99 + 50 * i)) -s "-screen 0 2048x1536x24" "$0" --under-xvfb "${arches[$i]}" \
    >"${logs[$i]}" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!arches[@]}"; do
  wait "${pids[$i]}" || status=1
  cat "${logs[$i]}"
done
exit $status
