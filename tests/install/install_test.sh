#!/usr/bin/env bash
# Validates the desktop entry and metainfo, and checks the tree that `cmake --install` lays out.
#   install_test.sh validate DESKTOP_FILE METAINFO_FILE
#   install_test.sh layout built|missing BUILD_DIR SOURCE_DIR APP_ID ICON...
# Exits 77 (a skip for ctest) when a tool or the program is missing.
set -euo pipefail

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; failed=1; }
need() { for t in "$@"; do command -v "$t" >/dev/null || skip "$t is not installed"; done; }
failed=0

validate() {
  local desktop=$1 metainfo=$2 out
  need desktop-file-validate appstreamcli
  # desktop-file-validate exits 0 on warnings and hints, so any output at all is a failure.
  out=$(desktop-file-validate "$desktop" 2>&1) || true
  [[ -z $out ]] || fail "desktop-file-validate: $out"
  # --strict fails on every issue but pedantic hints; the one hint left is the upper-case
  # letter of the reverse-DNS id, which the id keeps to match the desktop file name.
  out=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1) || fail "appstreamcli: $out"
}

# The value of KEY in the [Desktop Entry] group of a desktop file.
desktop_key() {
  awk -v key="$1" '/^\[/ { group = $0 }
    group == "[Desktop Entry]" && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }' "$2"
}

layout() {
  local state=$1 build=$2 source=$3 id=$4
  shift 4
  local icons=("$@")
  [[ $state == built ]] || skip "the corvanta program is not part of this build"
  local cmake=${CMAKE:-cmake}
  need "$cmake" readelf appstreamcli

  local prefix=/opt/corvanta-layout
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  local root=$tmp/root
  local top=$root$prefix
  if ! DESTDIR=$root "$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
    cat "$tmp/install.log" >&2
    fail "cmake --install failed"
    return
  fi

  # Every file lands under the prefix: an absolute destination would put one elsewhere.
  local stray
  stray=$(find "$root" -not -type d -not -path "$top/*" | sed "s|^$root||")
  [[ -z $stray ]] || fail "installed outside the prefix: $stray"

  local bin=$top/bin/corvanta
  local desktop=$top/share/applications/$id.desktop
  local metainfo=$top/share/metainfo/$id.metainfo.xml
  local f
  for f in "$bin" "$desktop" "$metainfo" "$top/share/doc/corvanta/copyright"; do
    [[ -f $f ]] || fail "missing ${f#"$top"/}"
  done
  [[ ! -f $bin || -x $bin ]] || fail "bin/corvanta is not executable"

  # The menu entry starts the installed program by name and shows the installed icon.
  if [[ -f $desktop ]]; then
    local exec icon
    exec=$(desktop_key Exec "$desktop")
    icon=$(desktop_key Icon "$desktop")
    [[ -f $top/bin/$exec ]] || fail "Exec=$exec is not an installed program"
    [[ $icon == "$id" ]] || fail "Icon=$icon is not the app id $id"
  fi
  if [[ -f $metainfo ]]; then
    grep -q "<id>$id</id>" "$metainfo" || fail "metainfo does not carry the id $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
      fail "metainfo does not launch $id.desktop"
  fi

  # The metainfo as software centres read it: beside its desktop entry and icons.
  local out
  out=$(appstreamcli validate-tree --no-net --strict "$top" 2>&1) ||
    fail "appstreamcli validate-tree: $out"

  # Each icon is where the icon theme looks for it, and a PNG has the size its folder names.
  local rel path size w h
  for rel in "${icons[@]}"; do
    path=$top/share/icons/hicolor/$rel
    if [[ ! -f $path ]]; then
      fail "missing icon share/icons/hicolor/$rel"
      continue
    fi
    case $rel in
      *.png)
        size=${rel%%x*}
        [[ $(od -An -tx1 -N8 "$path" | tr -d ' \n') == 89504e470d0a1a0a ]] ||
          { fail "$rel is not a PNG"; continue; }
        read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$path")
        [[ $w == "$size" && $h == "$size" ]] || fail "$rel is ${w}x${h}, not ${size}x${size}"
        ;;
      *.svg)
        grep -q "<svg" "$path" || fail "$rel is not an SVG image"
        ;;
    esac
  done

  # No installed file points back into the build or source tree: text files by content,
  # the program by its run path (debug information may name sources, and is harmless).
  local dir dirs rpath
  mapfile -t dirs < <(printf '%s\n' "$build" "$(cd "$build" && pwd -P)" \
                                     "$source" "$(cd "$source" && pwd -P)" | sort -u)
  for dir in "${dirs[@]}"; do
    while IFS= read -r f; do
      if [[ $(od -An -tx1 -N4 "$f" | tr -d ' \n') == 7f454c46 ]]; then
        rpath=$(readelf -d "$f" | grep -E 'R(UN)?PATH' || true)
        if [[ $rpath == *"$dir"* ]]; then
          fail "${f#"$top"/} has a run path into $dir"
        fi
      elif grep -qF "$dir" "$f"; then
        fail "${f#"$top"/} names $dir"
      fi
    done < <(find "$top" -type f)
    while IFS= read -r f; do
      [[ $(readlink "$f") != *"$dir"* ]] || fail "${f#"$top"/} links to $(readlink "$f")"
    done < <(find "$top" -type l)
  done
}

case ${1:-} in
  validate) shift; validate "$@" ;;
  layout) shift; layout "$@" ;;
  *) echo "usage: $0 validate|layout ..." >&2; exit 2 ;;
esac
exit "$failed"
