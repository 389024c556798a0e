#!/usr/bin/env bash
# Cross-builds the Windows program, 64-bit and 32-bit, and tests both under Wine.
#
# Installs what is missing, cross-builds build-win64/ (x86-64) and build-win32/ (i686), each with
# rcgen for this machine and the core and table tests, checks the version record and the resources
# of each corvanta.exe and makes its portable zip, then runs each build's tests with ctest under
# Wine: the test programs, the parity table on the real program, deals played by sent messages
# against our own scorer, a deal and the About box as a screen reader reads them, a deal by mouse
# and keyboard, the dialog and window-menu keys, the start with no display and the five DPIs
# (tests/wnd/win32/wine.sh, which gives each build its own Wine prefix of its own architecture
# and its own virtual display); screenshots go to build-win64/screenshots/ and
# build-win32/screenshots/. Part of scripts/test.sh.
#
# Usage: scripts/windows.sh            both builds, their portable zips and the tests
#        scripts/windows.sh x86_64     one of them (x86_64 or i686)
#        scripts/windows.sh --zip      both builds and their zips (in build-dist/), no tests
# One test alone, after a build: ctest --test-dir build-win64 -R '^win32\.keyboard$'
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
    x86_64) build=build-win64 wine=/usr/lib/wine/wine64 ;;
    i686) build=build-win32 wine=/usr/lib/wine/wine ;;
    *) fail "unknown architecture $arch (x86_64 or i686)" ;;
  esac
  program_exe=$build/app/corvanta.exe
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

# Each architecture's tests side by side: their Wine prefixes, sessions and displays are apart.
# The tests of one build that take the keyboard run one at a time (RUN_SERIAL).
logs=() pids=()
for i in "${!arches[@]}"; do
  use_arch "${arches[$i]}"
  logs+=("$build/checks.log")
  (
    started=$SECONDS
    rm -rf "$build/screenshots"
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" &&
      echo "Windows program (${arches[$i]}) under Wine: passed in $((SECONDS - started)) s"
  ) >"${logs[$i]}" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!arches[@]}"; do
  wait "${pids[$i]}" || status=1
  cat "${logs[$i]}"
done
exit $status
