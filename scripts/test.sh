#!/usr/bin/env bash
# Installs what is missing, checks the format and the layer order, builds, and runs every test:
# once plainly, once under ASan and UBSan, then the web page (wasm under node, the page in
# headless Chromium), then the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

# Every C++ file as .clang-format lays it out, and every include and link in the layer order.
scripts/check-tree.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
# The house naming rules over the Linux build's files.
scripts/check-names.sh build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANTA_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The core under libFuzzer for a minute.
scripts/fuzz.sh 60

# The web page: the core and table tests as wasm under node, the page played in headless
# Chromium, the zip.
scripts/web.sh --test

# Both Windows programs and the core and table tests, cross-built and run under Wine; the zips.
scripts/windows.sh
# The same naming rules over the files only the page and the Windows program compile.
scripts/check-names.sh build-web build-win64
