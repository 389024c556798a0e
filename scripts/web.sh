#!/usr/bin/env bash
# The web page: installs what is missing, builds it into build-web/page/ (or the folder
# CORVANTA_WEB_BUILD names) and serves it.
# Usage: scripts/web.sh            build, then serve on localhost until Ctrl+C
#        scripts/web.sh --build    build only
#        scripts/web.sh --test     build, run the wasm unit tests under node and the page's tests
#                                  in headless Chromium, and make and check the zip
#        scripts/web.sh --zip      build and make build-dist/corvanta-1.0-web.zip (and its
#                                  .sha256 beside it)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-serve}

scripts/deps.sh --only cmake ninja-build g++ emscripten chromium python3-websocket \
  python3-fonttools python3-brotli zip unzip
# The Orca test of the page: Xvfb, the session and accessibility buses, Orca and the speech service.
scripts/deps.sh --only xvfb xdotool dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0 \
  orca speech-dispatcher speech-dispatcher-audio-plugins python3-speechd locales libglib2.0-bin \
  dconf-service dconf-gsettings-backend gsettings-desktop-schemas

# Debian's Emscripten wants Debian's node modules and Python, whatever else is on the PATH.
export NODE_PATH=/usr/share/nodejs
export EMSDK_PYTHON=/usr/bin/python3
build=${CORVANTA_WEB_BUILD:-build-web}

# The fonts' source, Debian's fonts-noto-cjk, is unpacked into the build folder and never
# installed: the Linux program's tests keep seeing the fonts they expect.
fonts=$build/fonts
if [[ ! -f $fonts/root/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc ]]; then
  mkdir -p "$fonts"
  rm -rf "$fonts/root" "$fonts"/*.deb
  # Where the package lists are empty (a fresh container), they are fetched first.
  if ! (cd "$fonts" && apt-get download fonts-noto-cjk 2>/dev/null); then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo=sudo
    $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
    (cd "$fonts" && apt-get download fonts-noto-cjk 2>/dev/null)
  fi
  dpkg-deb -x "$fonts"/fonts-noto-cjk_*.deb "$fonts/root"
fi
root=$PWD/$fonts/root/usr/share

# Node 18 and later would fetch the wasm, which fails on a file; the emulator line replaces the
# one emcmake writes, whose threads flag Node 20 rejects. -O2 rather than -Os: the scoring runs
# three times slower than native at -Os, two at -O2, for 5 KB more of the page gzipped.
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" \
  -DCORVANTA_WEB_FONTS="$root/fonts/opentype/noto" \
  -DCORVANTA_WEB_FONT_LICENSE="$root/doc/fonts-noto-cjk/copyright" >/dev/null
cmake --build "$build" -j "${JOBS:-4}"

# The zip: one folder with the page (with its service worker, manifest and install icons, and the
# gzip and brotli copies beside the files that compress), the licences, a README and SHA256SUMS
# of them, and SHA256SUMS of the zip beside it. The same sources make the same zip, byte for
# byte: the files in one order, with one date, no extra attributes.
page_files=(index.html page.js page.css corvanta.js corvanta.wasm serif.woff2 sans.woff2
  icon-16.png icon-32.png icon-192.png icon-512.png manifest.webmanifest sw.js)
version=$(sed -n 's/^project(Corvanta VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=corvanta-$version-web
dist=build-dist
make_zip() {
  local stage=$build/zip/$name
  rm -rf "$build/zip"
  mkdir -p "$stage" "$dist"
  (cd "$build/page" && cp "${page_files[@]}" fonts-LICENSE.txt *.gz *.br "$OLDPWD/$stage/")
  cp LICENSE "$stage/LICENSE.txt"
  cp app/web/README.txt "$stage/README.txt"
  (cd "$stage" && LC_ALL=C ls | grep -v '^SHA256SUMS$' | xargs sha256sum > SHA256SUMS)
  find "$build/zip" -exec touch -h -d @"${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}" {} +
  rm -f "$dist/$name.zip"
  (cd "$build/zip" && LC_ALL=C find "$name" -print | LC_ALL=C sort | TZ=UTC zip -q -X -D -@ "$OLDPWD/$dist/$name.zip")
  (cd "$dist" && sha256sum "$name.zip" > "$name.zip.sha256")
  echo "$dist/$name.zip"
}

# The zip holds the page as built, its sums hold, and a second packing gives the same bytes.
check_zip() {
  make_zip >/dev/null
  cp "$dist/$name.zip" "$build/zip-first.zip"
  make_zip >/dev/null
  cmp "$build/zip-first.zip" "$dist/$name.zip" || { echo "the zip differs when made again" >&2; exit 1; }
  rm -rf "$build/zip-check" && mkdir -p "$build/zip-check"
  (cd "$build/zip-check" && unzip -q "../../$dist/$name.zip")
  (cd "$build/zip-check/$name" && sha256sum --quiet -c SHA256SUMS)
  for f in "${page_files[@]}"; do
    cmp "$build/page/$f" "$build/zip-check/$name/$f"
    for c in "$build/page/$f".gz "$build/page/$f".br; do
      [[ ! -f $c ]] || cmp "$c" "$build/zip-check/$name/${c##*/}"
    done
  done
  for f in LICENSE.txt fonts-LICENSE.txt README.txt SHA256SUMS icon-16.png icon-32.png; do
    [[ -s $build/zip-check/$name/$f ]] || { echo "the zip lacks $f" >&2; exit 1; }
  done
  echo "checked $dist/$name.zip"
}

case $mode in
  --build) ;;
  --test)
    ctest --test-dir "$build" --output-on-failure -j "${JOBS:-4}"
    check_zip
    ;;
  --zip)
    make_zip
    ;;
  serve|--serve)
    exec /usr/bin/python3 scripts/webserve.py "$build/page"
    ;;
  *)
    echo "usage: scripts/web.sh [--build|--test|--zip]" >&2
    exit 2
    ;;
esac
