#!/usr/bin/env bash
# Plays the parity table on the Qt program on a private Xvfb: qt_parity.sh RUNNER [gtest args].
set -euo pipefail
runner=$1
shift
source "$(dirname "$0")/../app/xserver.sh"
start_xvfb
DISPLAY=$xdisplay QT_QPA_PLATFORM=xcb "$runner" "$@"
