#!/usr/bin/env bash
# Plays the table by keyboard alone with the Orca screen reader listening, and checks what Orca
# said and what reached the speech synthesizer.
#   orca_test.sh PLAYER [ARGS...]
# PLAYER, a Python script, starts the table (orca_play.py --program PROGRAM the program, the
# page's orca_page.py the page in Chromium) and plays it, given ARGS and where Orca's speech goes
# (--speech, --synthesizer, --workdir, --orca-pid). Runs on Xvfb with a private D-Bus session and accessibility bus, a private home and
# speech-dispatcher of its own, whose one output module writes down each text it is handed
# instead of speaking it. The program and Orca run in the Japanese locale, compiled into the
# test's folder when the machine lacks it. Exits 77 (a skip) when a tool is missing.
set -euo pipefail
player=$1
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
need() { for t in "$@"; do command -v "$t" >/dev/null || skip "$t is not installed"; done; }

need dbus-run-session dbus-send gsettings Xvfb xdotool speech-dispatcher localedef /usr/bin/python3
[[ -x /usr/bin/orca ]] || skip "orca is not installed"
[[ -x /usr/lib/speech-dispatcher-modules/sd_generic ]] || skip "speech-dispatcher has no generic module"
[[ -x /usr/libexec/at-spi-bus-launcher ]] || skip "at-spi2-core is not installed"
/usr/bin/python3 -c 'import pyatspi, speechd' 2>/dev/null || skip "python3-pyatspi or python3-speechd is missing"

# Everything runs inside a session bus of its own, with a home and folders of its own: Orca's
# settings, dconf's database, the accessibility bus's and speech-dispatcher's sockets.
if [[ -z ${ORCA_TEST_TMP:-} ]]; then
  ORCA_TEST_TMP=$(mktemp -d)
  export ORCA_TEST_TMP HOME=$ORCA_TEST_TMP/home XDG_RUNTIME_DIR=$ORCA_TEST_TMP/runtime
  export XDG_CACHE_HOME=$ORCA_TEST_TMP/cache XDG_CONFIG_HOME=$ORCA_TEST_TMP/config
  export XDG_DATA_HOME=$ORCA_TEST_TMP/data
  mkdir -m 700 "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
  # The Japanese locale, as a player of the Japanese table has it.
  if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then
    mkdir "$ORCA_TEST_TMP/locale"
    localedef -i ja_JP -f UTF-8 "$ORCA_TEST_TMP/locale/ja_JP.UTF-8" 2>"$ORCA_TEST_TMP/localedef.log" ||
      { cat "$ORCA_TEST_TMP/localedef.log" >&2; rm -rf "$ORCA_TEST_TMP"; fail "localedef could not make ja_JP.UTF-8"; }
    export LOCPATH=$ORCA_TEST_TMP/locale
  fi
  unset LC_ALL LC_MESSAGES LC_CTYPE
  exec env LANG=ja_JP.UTF-8 LANGUAGE=ja dbus-run-session -- bash "$0" "$@"
fi

tmp=$ORCA_TEST_TMP
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM SPEECHD_ADDRESS

# Waits for a condition, 30 seconds at most: a hang guard only.
wait_until() {
  local what=$1 n
  shift
  for ((n = 0; n < 300; n++)); do
    "$@" && return 0
    read -r -t 0.1 <> <(:) || true
  done
  fail "gave up waiting for $what"
}

# shellcheck source=../support/xvfb.sh
source "$here/../support/xvfb.sh"
xvfb_start 1280x1024x24 "$tmp" || fail "no X server"
pids+=("$xvfb_pid")
export DISPLAY=$xdisplay

# What the desktop does when the user turns the screen reader on; Orca keeps running only while
# the first is set, and applications open their accessibility bridge on the second.
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true
gsettings set org.gnome.desktop.interface toolkit-accessibility true
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true \
  >/dev/null || fail "no accessibility bus"

# speech-dispatcher with one output module, the generic one, whose command writes down each text
# it is to speak, one line each, whole (a synthesizer's own module gets it whole too). Its audio goes to libao's null driver: no sound device is
# needed. Without the utf-8 language lines the generic module would hand on "???" for Japanese.
mkdir -p "$tmp/speechd/modules" "$tmp/speechd-log"
synth=$tmp/synthesizer.log
: >"$synth"
echo "default_driver=null" >"$HOME/.libao"
cat >"$tmp/speechd/speechd.conf" <<EOF
CommunicationMethod "unix_socket"
SocketPath "$XDG_RUNTIME_DIR/speechd.sock"
LogLevel 3
AudioOutputMethod "libao"
SymbolsPreproc "char"
SymbolsPreprocFile "gender-neutral.dic"
SymbolsPreprocFile "font-variants.dic"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "emojis.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
AddModule "scribe" "sd_generic" "scribe.conf"
DefaultModule "scribe"
DefaultLanguage "ja"
EOF
cat >"$tmp/speechd/modules/scribe.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >>'$synth'"
GenericMaxChunkLength 4096
GenericDelimiters "~"
GenericLanguage "ja" "ja" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "ja" "MALE1" "ja"
AddVoice "en" "MALE1" "en"
DefaultVoice "ja"
EOF
speech-dispatcher --run-single --timeout 0 --config-dir "$tmp/speechd" \
  --log-dir "$tmp/speechd-log" --pid-file "$tmp/speechd.pid" >"$tmp/speechd.out" 2>&1 &
pids+=($!)
wait_until "speech-dispatcher's socket" test -S "$XDG_RUNTIME_DIR/speechd.sock"
export SPEECHD_ADDRESS=unix_socket:$XDG_RUNTIME_DIR/speechd.sock

/usr/bin/python3 "$here/orca_run.py" "$tmp/orca-debug.log" "$tmp/orca-prefs" >"$tmp/orca.out" 2>&1 &
orca_pid=$!
pids+=("$orca_pid")

status=0
timeout 200 /usr/bin/python3 "$player" --speech "$tmp/orca-debug.log" \
  --synthesizer "$synth" --workdir "$tmp" --orca-pid "$orca_pid" "${@:2}" || status=$?
[[ $status -ne 77 ]] || exit 77
if [[ $status -ne 0 ]]; then
  echo "--- the program" >&2; tail -n 20 "$tmp/program.log" >&2 2>/dev/null || true
  echo "--- Orca" >&2; tail -n 20 "$tmp/orca.out" >&2 || true
  echo "--- speech-dispatcher" >&2; tail -n 20 "$tmp/speechd-log/"*.log >&2 2>/dev/null || true
  fail "the Orca session failed (status $status)"
fi
