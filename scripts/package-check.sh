#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian (no error, no warning), installs it with apt,
# reads its manual page, starts the installed program under Xvfb until its window shows, ends it
# with Escape, and removes the package again.
#   scripts/package-check.sh [BUILD_DIR]    BUILD_DIR defaults to build-pkg; it is made a Release build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

build=${1:-build-pkg}
sudo=""
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Run as root or install sudo to install the package" >&2; exit 1; }
  sudo="sudo"
fi
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -y -q "$@"; }

work=$(mktemp -d)
installed=0
xvfb_pid=""
app_pid=""
cleanup() {
  [[ -z $app_pid ]] || kill "$app_pid" 2>/dev/null || true
  [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true
  if [[ $installed -eq 1 ]]; then apt_get remove corvanta >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
die() {
  echo "package-check: $*" >&2
  exit 1
}
show_and_die() {
  cat "$1" >&2
  die "$2"
}

echo "== Building the package in $build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_SANITIZE=OFF >/dev/null
targets=$(ninja -C "$build" -t targets all)
grep -qE '(^|/)corvanta: ' <<<"$targets" || die "this build has no corvanta program to package"
cmake --build "$build" -j "$(nproc)"
# The program's desktop id, as the build filled it into the desktop entry.
app_id=$(basename "$build"/data/*.desktop .desktop)
rm -f "$build"/corvanta_*.deb
(cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1 || show_and_die "$work/cpack.log" "cpack failed"
debs=("$build"/corvanta_*.deb)
[[ -f ${debs[0]} ]] || show_and_die "$work/cpack.log" "cpack wrote no corvanta_*.deb"
deb=$(realpath "${debs[0]}")
dpkg-deb -f "$deb" Package Version Architecture Depends
depends=$(dpkg-deb -f "$deb" Depends)
for font in fonts-ipafont-mincho fonts-ipafont-gothic; do
  [[ $depends == *"$font"* ]] || die "Depends lacks $font"
done
[[ $depends == *libqt6widgets6* ]] || die "Depends lacks the Qt libraries: shared library dependencies were not found"
[[ $(dpkg-deb -f "$deb" Recommends) == *qt6-wayland* ]] || die "Recommends lacks qt6-wayland"

echo "== lintian $(basename "$deb")"
# Debian's default profile; any error or warning fails the check. Lintian warns when run as
# root, which says nothing of the package, so only its tag lines count.
lintian_status=0
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -E '^[EWIPNX]: ' "$work/lintian.log" || true
if [[ $lintian_status -ne 0 ]] || grep -qE '^[EW]: ' "$work/lintian.log"; then
  show_and_die "$work/lintian.log" "lintian reports errors or warnings (status $lintian_status)"
fi
echo "lintian: no error, no warning"

echo "== Installing $(basename "$deb")"
# Recommends are left out so that Depends alone must be enough to start the program.
apt_get install --reinstall --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  show_and_die "$work/apt.log" "apt-get could not install the package"
installed=1
grep -E '^(Setting up|Unpacking) ' "$work/apt.log" || true
[[ $(dpkg-query -W -f='${Status}' corvanta) == "install ok installed" ]] || die "corvanta is not installed"
program=/usr/games/corvanta
[[ -x $program ]] || die "the package did not install $program"
[[ ! -e /usr/bin/corvanta ]] || die "the package installed /usr/bin/corvanta besides $program"
for f in /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/$app_id.svg /usr/share/doc/corvanta/changelog.gz; do
  [[ -f $f ]] || die "the package did not install $f"
done

echo "== man corvanta"
[[ $(man -w corvanta) == /usr/share/man/man6/corvanta.6.gz ]] || die "man does not find corvanta(6)"
[[ $(man -w -L ja corvanta) == /usr/share/man/ja/man6/corvanta.6.gz ]] ||
  die "man does not find the Japanese corvanta(6)"
MANPAGER=cat MANWIDTH=80 man corvanta >"$work/man.txt" 2>&1 || show_and_die "$work/man.txt" "man corvanta failed"
sed -n '1,8p' "$work/man.txt"
for heading in NAME SYNOPSIS 'HOW TO PLAY' KEYS OPTIONS FILES FONTS; do
  grep -q "^$heading\$" "$work/man.txt" || show_and_die "$work/man.txt" "man corvanta lacks the section $heading"
done

echo "== Starting $program under Xvfb"
# shellcheck source=../tests/support/xvfb.sh
source tests/support/xvfb.sh
xvfb_start 1280x1024x24 "$work" || show_and_die "$work/xvfb.log" "Xvfb did not start"
export DISPLAY=$xdisplay
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# The program is bounded by its own timeout, so `wait` below ends even if Escape is lost.
timeout 60 "$program" >"$work/corvanta.log" 2>&1 &
app_pid=$!
windows=$(timeout 30 xdotool search --sync --onlyvisible --name '^Corvanta$') ||
  show_and_die "$work/corvanta.log" "no Corvanta window appeared"
window=${windows%%$'\n'*}
echo "window $window: $(xdotool getwindowname "$window"), $(xdotool getwindowgeometry "$window" | grep Geometry)"

# There is no window manager: give the window the keyboard focus, then press Escape.
timeout 10 xdotool windowfocus --sync "$window" || die "could not focus the window"
xdotool key Escape
status=0
wait "$app_pid" || status=$?
app_pid=""
[[ $status -eq 0 ]] || show_and_die "$work/corvanta.log" "corvanta ended with status $status after Escape"
echo "corvanta closed on Escape with status 0"

echo "== Removing the package"
apt_get remove corvanta >"$work/apt.log" 2>&1 || show_and_die "$work/apt.log" "apt-get could not remove the package"
installed=0
grep -E '^Removing ' "$work/apt.log" || true
for f in "$program" /usr/share/man/man6/corvanta.6.gz /usr/share/man/ja/man6/corvanta.6.gz; do
  [[ ! -e $f ]] || die "$f is still there after removal"
done
echo "package-check: passed"
