#!/usr/bin/env bash
# The web page: installs what is missing, builds it into build-web/page/ and serves it.
# Usage: scripts/web.sh            build, then serve on localhost until Ctrl+C
#        scripts/web.sh --build    build only
#        scripts/web.sh --test     build, run the wasm unit tests under node and the page's tests
#                                  in headless Chromium
#        scripts/web.sh --zip      build and make build-dist/corvanta-1.0-web.zip
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-serve}

scripts/deps.sh --only cmake ninja-build g++ emscripten chromium python3-websocket \
  python3-fonttools python3-brotli zip unzip

# Debian's Emscripten wants Debian's node modules and Python, whatever else is on the PATH.
export NODE_PATH=/usr/share/nodejs
export EMSDK_PYTHON=/usr/bin/python3
build=build-web

# The fonts' source, Debian's fonts-noto-cjk, is unpacked into the build folder and never
# installed: the Linux program's tests keep seeing the fonts they expect.
fonts=$build/fonts
if [[ ! -f $fonts/root/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc ]]; then
  mkdir -p "$fonts"
  rm -rf "$fonts/root" "$fonts"/*.deb
  (cd "$fonts" && apt-get download fonts-noto-cjk 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
  dpkg-deb -x "$fonts"/fonts-noto-cjk_*.deb "$fonts/root"
fi
root=$PWD/$fonts/root/usr/share

# Node 18 and later would fetch the wasm, which fails on a file; the emulator line replaces the
# one emcmake writes, whose threads flag Node 20 rejects.
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" \
  -DCORVANTA_WEB_FONTS="$root/fonts/opentype/noto" \
  -DCORVANTA_WEB_FONT_LICENSE="$root/doc/fonts-noto-cjk/copyright" >/dev/null
cmake --build "$build" -j "${JOBS:-4}"

case $mode in
  --build) ;;
  --test)
    ctest --test-dir "$build" --output-on-failure -j "${JOBS:-4}"
    ;;
  --zip)
    ;;
  serve|--serve)
    exec /usr/bin/python3 scripts/webserve.py "$build/page"
    ;;
  *)
    echo "usage: scripts/web.sh [--build|--test|--zip]" >&2
    exit 2
    ;;
esac
