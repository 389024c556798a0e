#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Corvanta need, if missing.
# Usage: scripts/deps.sh                  the project's packages
#        scripts/deps.sh --only PKG...    just the packages named (for scripts with needs of their own)
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format-14 python3
  googletest libgtest-dev libbenchmark-dev
  qt6-base-dev libgl-dev zlib1g-dev liblzma-dev
  fonts-ipafont-mincho fonts-ipafont-gothic
  xvfb xauth xdotool time libx11-dev libxtst-dev libxdamage-dev openbox x11-utils
  desktop-file-utils appstream dpkg-dev file
  lintian scdoc man-db
  weston qt6-wayland x11-utils
  dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  strace dbus-x11 x11-apps clang-14 libfuzzer-14-dev libclang-rt-14-dev
  orca speech-dispatcher speech-dispatcher-audio-plugins python3-speechd locales
  libglib2.0-bin dconf-service dconf-gsettings-backend gsettings-desktop-schemas
)

if [[ ${1:-} == --only ]]; then
  packages=("${@:2}")
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Run as root or install sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
# Packages of the i386 architecture (32-bit Wine) need it added to dpkg first.
if [[ " ${missing[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
