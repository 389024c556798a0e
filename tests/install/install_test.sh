#!/usr/bin/env bash
# Validates the desktop entry and metainfo, and checks the tree that `cmake --install` lays out.
#   install_test.sh validate DESKTOP_FILE METAINFO_FILE
#   install_test.sh layout built|missing BUILD_DIR SOURCE_DIR APP_ID ICON...
#   install_test.sh releases RELEASES_SCRIPT METAINFO_TEMPLATE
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
  local doc=$top/share/doc/corvanta
  local f
  for f in "$bin" "$desktop" "$metainfo" "$doc/copyright" "$doc/changelog.gz"; do
    [[ -f $f ]] || fail "missing ${f#"$top"/}"
  done
  [[ ! -f $bin || -x $bin ]] || fail "bin/corvanta is not executable"

  # The menu entry starts the installed program where it went and shows the installed icon.
  if [[ -f $desktop ]]; then
    local exec icon
    exec=$(desktop_key Exec "$desktop")
    icon=$(desktop_key Icon "$desktop")
    [[ $exec == "$prefix/bin/corvanta" ]] || fail "Exec=$exec is not $prefix/bin/corvanta"
    [[ $icon == "$id" ]] || fail "Icon=$icon is not the app id $id"
  fi

  # One manual page per language, the English one where man looks first.
  local page
  for page in share/man/man6/corvanta.6.gz share/man/ja/man6/corvanta.6.gz; do
    if [[ ! -f $top/$page ]]; then
      fail "missing $page"
    elif ! gzip -dc "$top/$page" | grep -q '^\.TH "corvanta" "6"'; then
      fail "$page is not a gzipped corvanta(6) page"
    fi
  done

  # The changelog and the metainfo list the same releases, newest first, with the same dates.
  if [[ -f $doc/changelog.gz && -f $metainfo ]]; then
    local from_changelog from_metainfo
    from_changelog=$(gzip -dc "$doc/changelog.gz" | awk '
      /^corvanta \(/ { v = substr($2, 2, length($2) - 2) }
      /^ -- / { cmd = "date -u -d \"" substr($0, index($0, ">  ") + 3) "\" +%F"; cmd | getline d
                close(cmd); print v, d }')
    from_metainfo=$(sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)".*/\1 \2/p' "$metainfo")
    [[ -n $from_metainfo && $from_changelog == "$from_metainfo" ]] ||
      fail "changelog releases [$from_changelog] differ from metainfo releases [$from_metainfo]"
  fi
  if [[ -f $metainfo ]]; then
    grep -q "<id>$id</id>" "$metainfo" || fail "metainfo does not carry the id $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
      fail "metainfo does not launch $id.desktop"
  fi

  # Installed to /usr, as the Debian package is, the program goes to games/ and the entry follows.
  local usr=$tmp/usr-root
  if DESTDIR=$usr "$cmake" --install "$build" --prefix /usr >"$tmp/install-usr.log" 2>&1; then
    [[ -x $usr/usr/games/corvanta ]] || fail "--prefix /usr did not install usr/games/corvanta"
    [[ ! -e $usr/usr/bin ]] || fail "--prefix /usr installed into usr/bin: $(ls "$usr/usr/bin")"
    exec=$(desktop_key Exec "$usr/usr/share/applications/$id.desktop")
    [[ $exec == /usr/games/corvanta ]] || fail "with --prefix /usr, Exec=$exec"
  else
    cat "$tmp/install-usr.log" >&2
    fail "cmake --install --prefix /usr failed"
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

# The release list's generator on lists it must refuse, and on a weekday it must get right.
releases() {
  local script=$1 template=$2 cmake=${CMAKE:-cmake}
  need "$cmake" gzip
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  run() {
    printf '%b' "$1" >"$tmp/releases.txt"
    "$cmake" -DRELEASES="$tmp/releases.txt" -DVERSION="${2:-1.0}" -DPACKAGE=corvanta \
      "-DMAINTAINER=A B <a@b.example>" -DMETAINFO_IN="$template" -DMETAINFO="$tmp/m.xml" \
      -DCHANGELOG="$tmp/changelog.gz" -P "$script" >"$tmp/out.log" 2>&1
  }
  local -a refused=(
    "1.0 2026-12-20\nja 日本語だけ\n|1.0|a Japanese line with no English line before it"
    "1.0 2026-12-20\n\n|1.0|a release with no change"
    "- a change\n|1.0|a change before any release"
    "1.0 2026-12-20\n- one\n|1.1|a newest release that is not the project's version"
    "1.0 2026-12-20\n- one\nsomething else\n|1.0|a line of no known kind"
    "1.0 2026-12-20\n- one; two\n|1.0|a semicolon"
  )
  local row list version why
  for row in "${refused[@]}"; do
    IFS='|' read -r list version why <<<"$row"
    if run "$list" "$version"; then fail "accepted $why"; fi
  done

  # Two releases: both reach both files, newest first, each changelog date on its weekday.
  if run "1.1 2028-02-29\n- later & <better>\nja 後の版\n\n1.0 2026-12-20\n- first\n" 1.1; then
    local stamps
    stamps=$(gzip -dc "$tmp/changelog.gz" | sed -n 's/^ -- .*>  //p' | tr '\n' '|')
    [[ $stamps == "Tue, 29 Feb 2028 12:00:00 +0000|Sun, 20 Dec 2026 12:00:00 +0000|" ]] ||
      fail "changelog dates: $stamps"
    [[ $(grep -c '<release ' "$tmp/m.xml") == 2 ]] || fail "metainfo does not list two releases"
    grep -qF '<li>later &amp; &lt;better&gt;</li>' "$tmp/m.xml" || fail "metainfo text is not escaped"
    grep -qF '<li xml:lang="ja">後の版</li>' "$tmp/m.xml" || fail "metainfo lacks the Japanese line"
  else
    cat "$tmp/out.log" >&2
    fail "refused a good list of two releases"
  fi
}

case ${1:-} in
  validate) shift; validate "$@" ;;
  layout) shift; layout "$@" ;;
  releases) shift; releases "$@" ;;
  *) echo "usage: $0 validate|layout|releases ..." >&2; exit 2 ;;
esac
exit "$failed"
