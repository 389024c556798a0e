#!/usr/bin/env bash
# The built program started in bad environments and with odd command lines, on real X servers:
# each start ends in the table's window of the right size, or in one line on stderr and exit
# status 1; never a signal, never a hang, never a file left behind.
# Usage: abuse_env_test.sh <corvanta> [sanitized]   (sanitized: skips the address-space limit,
#        which a sanitizer's shadow memory cannot live under)
set -uo pipefail
prog=$(realpath "$1")
sanitized=${2:-}
here=$(dirname "$0")
# shellcheck source=xserver.sh
source "$here/xserver.sh"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xauth >/dev/null || exit 77

# An open server; one that takes only clients with its cookie; one whose process is gone but
# whose socket and lock are left, as after a crash.
start_xvfb
open_display=$xdisplay
export XAUTHORITY=$tmp/cookie
xauth -q -f "$tmp/cookie" add ":0" . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2>/dev/null
start_xvfb -auth "$tmp/cookie"
auth_display=$xdisplay
xauth -q -f "$tmp/cookie" add "$auth_display" . "$(xauth -f "$tmp/cookie" list ":0" | awk '{ print $3 }')"
# The dead one is made, not killed: a killed server's number is free for the next server to
# start, which may be one of a test running beside this one. Its lock names this script, so no
# server takes the number while the cases run; nothing listens on its socket.
n=90
until [[ ! -e /tmp/.X11-unix/X$n ]] && (set -o noclobber; printf '%10d\n' $$ >"/tmp/.X$n-lock") 2>/dev/null; do
  n=$((n + 1))
done
dead_display=:$n
dead_files=("/tmp/.X11-unix/X$n" "/tmp/.X$n-lock")
# A server that is there but stopped: it accepts connections and never answers them.
start_xvfb
stopped_display=$xdisplay
stopped_pid=$xvfb_pid
kill -STOP "$stopped_pid"
trap 'kill -CONT "$stopped_pid"; cleanup; rm -f "${dead_files[@]}"' EXIT
perl -MSocket -e 'socket(S, AF_UNIX, SOCK_STREAM, 0) && bind(S, pack_sockaddr_un($ARGV[0])) or die "$!\n"' \
  "${dead_files[0]}" || fail "cannot leave a dead socket at ${dead_files[0]}"

# name | expected | environment over the base one (-NAME unsets) | command line | limits
#   window WxH: the table's window at that size, nothing on stderr, status 0 after Esc
#   warn WxH:   the same with one line on stderr
#   refuse:     no window, one line on stderr, status 1
#   either:     a window or a refusal
cases=(
  "plain start            |window 476x494|                                  |                  |"
  "no display             |refuse        |-DISPLAY                          |                  |"
  "unreachable display    |refuse        |DISPLAY=@FREE@                    |                  |"
  "dead display           |refuse        |DISPLAY=@DEAD@                    |                  |"
  "stopped display        |refuse        |DISPLAY=@STOPPED@                 |                  |"
  "second screen missing  |refuse        |DISPLAY=@OPEN@.1                  |                  |"
  "garbled display name   |refuse        |DISPLAY=:x:y.z                    |                  |"
  "no XAUTHORITY          |refuse        |DISPLAY=@AUTH@                    |                  |"
  "with XAUTHORITY        |window 476x494|DISPLAY=@AUTH@ XAUTHORITY=@COOKIE@|                  |"
  "unknown platform       |refuse        |QT_QPA_PLATFORM=bogus             |                  |"
  "unknown, no display    |refuse        |QT_QPA_PLATFORM=bogus -DISPLAY    |                  |"
  "eglfs without a GPU    |refuse        |QT_QPA_PLATFORM=eglfs             |                  |"
  "linuxfb without fb     |refuse        |QT_QPA_PLATFORM=linuxfb           |                  |"
  "linuxfb on no fb device|refuse        |QT_QPA_PLATFORM=linuxfb:fb=/dev/null|                |"
  "a plugin that is none  |refuse        |QT_PLUGIN_PATH=@FAKE@ QT_QPA_PLATFORM=fake|          |"
  "vkkhrdisplay           |refuse        |QT_QPA_PLATFORM=vkkhrdisplay      |                  |"
  "minimalegl             |refuse        |QT_QPA_PLATFORM=minimalegl        |                  |"
  "wayland, none there    |refuse        |QT_QPA_PLATFORM=wayland           |                  |"
  "xcb named, no display  |refuse        |QT_QPA_PLATFORM=xcb -DISPLAY      |                  |"
  "fallback list          |window 476x494|QT_QPA_PLATFORM=bogus;eglfs;xcb   |                  |"
  "empty platform name    |window 476x494|QT_QPA_PLATFORM=                  |                  |"
  "scale 0                |warn 476x494  |QT_SCALE_FACTOR=0                 |                  |"
  "scale -1               |warn 476x494  |QT_SCALE_FACTOR=-1                |                  |"
  "scale not a number     |warn 476x494  |QT_SCALE_FACTOR=abc               |                  |"
  "scale huge             |warn 476x494  |QT_SCALE_FACTOR=1e9               |                  |"
  "scale 2                |window 952x988|QT_SCALE_FACTOR=2                 |                  |"
  "screen scale 0         |window 476x494|QT_SCREEN_SCALE_FACTORS=0         |                  |"
  "font DPI 1             |warn 476x494  |QT_FONT_DPI=1                     |                  |"
  "font DPI 2000          |warn 476x494  |QT_FONT_DPI=2000                  |                  |"
  "font DPI not a number  |warn 476x494  |QT_FONT_DPI=many                  |                  |"
  "font DPI 120           |window 595x618|QT_FONT_DPI=120                   |                  |"
  "no fonts at all        |warn 476x494  |FONTCONFIG_FILE=@FONTS@/none.conf |                  |"
  "DejaVu only            |warn 476x494  |FONTCONFIG_FILE=@FONTS@/dejavu.conf|                 |"
  "IPAGothic only         |window 476x494|FONTCONFIG_FILE=@FONTS@/gothic.conf|                 |"
  "the IPA fonts only     |window 476x494|FONTCONFIG_FILE=@FONTS@/ipa.conf  |                  |"
  "LANG=C                 |window 476x494|LANG=C LC_ALL=C                   |                  |"
  "runtime folder missing |window 476x494|XDG_RUNTIME_DIR=@GONE@            |                  |"
  "HOME unset             |window 476x494|-HOME                             |                  |"
  "HOME read-only         |window 476x494|HOME=@ROHOME@                     |                  |"
  "Qt options             |window 476x494|                                  |-platform offscreen -display :999 -reverse -style fusion --help|"
  "10,000 arguments       |window 476x494|                                  |@MANY@            |"
  "invalid UTF-8 arguments|window 476x494|                                  |@BADUTF8@         |"
  "stdin closed           |window 476x494|                                  |                  |closed=0"
  "all streams closed     |either        |QT_QPA_PLATFORM=bogus             |                  |closed=012"
  "stdout, stderr closed  |window 476x494|                                  |                  |closed=12"
  "16 file descriptors    |either        |                                  |                  |nofile=16"
  "8 file descriptors     |either        |                                  |                  |nofile=8"
  "100 MB address space   |either        |                                  |                  |as=100000"
  "300 MB address space   |either        |                                  |                  |as=300000"
)

# Font configurations with only the fonts named (no cache folder, so fontconfig writes nothing).
mkdir -p "$tmp/fonts"
font_conf() {
  local name=$1
  shift
  mkdir -p "$tmp/fonts/$name"
  for f in "$@"; do [[ -e $f ]] && ln -s "$f" "$tmp/fonts/$name/"; done
  printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig><dir>%s</dir></fontconfig>\n' \
    "$tmp/fonts/$name" >"$tmp/fonts/$name.conf"
}
font_conf none
font_conf dejavu /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf
font_conf gothic /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
font_conf ipa /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf

# A shared library that loads but is no Qt plugin: Qt finds no platform in it and gives up
# with a fatal message, the one way left past the checks.
mkdir -p "$tmp/plugins/platforms"
lib=$(ldd "$prog" | awk '/libz\.so/ { print $3; exit }')
[[ -n $lib ]] && cp "$lib" "$tmp/plugins/platforms/libqfake.so"

mkdir -p "$tmp/rohome"
chmod 555 "$tmp/rohome"
many=()
for ((i = 0; i < 10000; i++)); do many+=("arg$i"); done

# Replaces the markers of one table field.
expand() {
  local s=$1
  s=${s//@OPEN@/$open_display}
  s=${s//@AUTH@/$auth_display}
  s=${s//@DEAD@/$dead_display}
  s=${s//@STOPPED@/$stopped_display}
  s=${s//@FREE@/$(free_display)}
  s=${s//@COOKIE@/$tmp/cookie}
  s=${s//@ROHOME@/$tmp/rohome}
  s=${s//@FONTS@/$tmp/fonts}
  s=${s//@FAKE@/$tmp/plugins}
  s=${s//@GONE@/$tmp/tmpdir/gone}
  echo "$s"
}

failures=0
printf '%-24s %-15s %s\n' case expected outcome
for row in "${cases[@]}"; do
  IFS='|' read -r name expected envs args limits <<<"$row"
  name=$(echo "$name" | sed 's/ *$//')
  expected=$(echo "$expected" | sed 's/ *$//')
  limits=$(echo "$limits" | tr -d ' ')
  [[ -n $sanitized && $limits == as=* ]] && { printf '%-24s %-15s %s\n' "$name" "$expected" "skipped (sanitizer)"; continue; }
  # The device cases hold only where the device is missing.
  if { [[ $name == "linuxfb without fb" && -e /dev/fb0 ]]; } ||
     { [[ $name =~ ^(eglfs|vkkhrdisplay|minimalegl) ]] && compgen -G '/dev/dri/card*' >/dev/null; }; then
    printf '%-24s %-15s %s\n' "$name" "$expected" "skipped (this machine has the device)"
    continue
  fi

  rm -rf "$tmp/home" "$tmp/tmpdir" "$tmp/cwd"
  mkdir -p "$tmp/home" "$tmp/tmpdir" "$tmp/cwd"
  # Outside a desktop session: no runtime folder, no session bus.
  unset vars
  declare -A vars=([PATH]=$PATH [HOME]=$tmp/home [TMPDIR]=$tmp/tmpdir [LANG]=C.UTF-8 [DISPLAY]=$open_display)
  for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do [[ -n ${!v:-} ]] && vars[$v]=${!v}; done
  for word in $(expand "$envs"); do
    if [[ $word == -* ]]; then unset "vars[${word#-}]"; else vars[${word%%=*}]=${word#*=}; fi
  done
  base=()
  for v in "${!vars[@]}"; do base+=("$v=${vars[$v]}"); done
  display=${vars[DISPLAY]:-$open_display}
  case $(echo "$args" | tr -d ' ') in
  @MANY@) argv=("${many[@]}") ;;
  @BADUTF8@) argv=($'\xff\xfe' $'\xc3\x28' $'a\xe2\x82' $'\xed\xa0\x80' $'-\x80platform') ;;
  *) read -r -a argv <<<"$args" ;;
  esac

  (
    cd "$tmp/cwd" || exit 1
    case $limits in
    nofile=*) ulimit -n "${limits#nofile=}" ;;
    as=*) ulimit -v "${limits#as=}" ;;
    esac
    case $limits in
    closed=012) exec 0<&- 1>&- 2>&- ;;
    closed=12) exec 1>&- 2>&- ;;
    closed=0) exec 0<&- ;;
    esac
    exec env -i "${base[@]}" "$prog" "${argv[@]}"
  ) >/dev/null 2>"$tmp/err" &
  pid=$!
  window=$(find_window "$pid" "$display" 60)
  size=
  if [[ -n $window ]]; then
    size=$(window_size "$window" "$display")
    press_escape_until_gone "$pid" "$window" "$display" 20
    wait_status "$pid" 5
  else
    wait_status "$pid" 10
  fi
  rc=$status
  lines=$(wc -l <"$tmp/err")
  first=$(head -c 200 "$tmp/err" | head -n 1)
  left=$(find "$tmp/home" "$tmp/tmpdir" "$tmp/cwd" -mindepth 1 | head -n 3 | sed "s|$tmp/||" | tr '\n' ' ')

  case $rc in
  hang) outcome="hang" ;;
  0) outcome="status 0" ;;
  *) ((rc > 128)) && outcome="signal $((rc - 128))" || outcome="status $rc" ;;
  esac
  [[ -n $size ]] && outcome+=", window $size"
  ((lines > 0)) && outcome+=", $lines line(s) on stderr: $first"
  [[ -n $left ]] && outcome+=", left behind: $left"

  ok=1
  case $expected in
  window*) [[ $rc == 0 && $size == "${expected#window }" && $lines -eq 0 ]] || ok=0 ;;
  warn*) [[ $rc == 0 && $size == "${expected#warn }" && $lines -eq 1 ]] || ok=0 ;;
  refuse) [[ $rc == 1 && -z $size && $lines -eq 1 && $first == corvanta:* ]] || ok=0 ;;
  either)
    if [[ -n $size ]]; then [[ $rc == 0 ]] || ok=0; else [[ $rc == 1 ]] || ok=0; fi
    [[ $limits == closed=012 || $lines -le 1 ]] || ok=0
    ;;
  esac
  [[ -z $left ]] || ok=0
  if ((ok)); then verdict=ok; else verdict=FAIL; failures=$((failures + 1)); fi
  printf '%-24s %-15s %s: %s\n' "$name" "$expected" "$verdict" "$outcome"
done
echo "$failures of ${#cases[@]} cases failed"
((failures == 0))
