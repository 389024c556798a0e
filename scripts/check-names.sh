#!/usr/bin/env bash
# The house naming rules (.clang-tidy: readability-identifier-naming) over the project's C++ files
# of one build, read as that build compiles them: the Linux build, or a Windows or web cross build,
# whose compilers clang-tidy is told the target and the headers of.
# Usage: scripts/check-names.sh BUILD_FOLDER...
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --only clang-tidy-14 python3
status=0
for build in "$@"; do
  db=$build/compile_commands.json
  [[ -f $db ]] || { echo "check-names: $db is missing: configure $build first" >&2; exit 1; }
  extra=()
  compiler=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[0]["command"].split()[0])' "$db")
  case $compiler in
    *mingw32*)
      # clang takes mingw's target from the compiler's name but not its C++ headers: the
      # compiler's own search list, as it prints it, but for GCC's intrinsics, which are clang's
      # own.
      triple=$(basename "$compiler" | sed -E 's/-g\+\+.*//')
      extra+=("-extra-arg=--target=$triple")
      while read -r dir; do
        extra+=("-extra-arg=-isystem$dir")
      done < <("$compiler" -E -x c++ - -v </dev/null 2>&1 |
               sed -n '/#include <...> search starts here:/,/End of search list/{//!p}' |
               grep -Ev '/lib/gcc/[^/]+/[^/]+/include(-fixed)?$')
      ;;
    *em++*)
      sysroot=$(em++ --cflags | tr ' ' '\n' | sed -n 's/^--sysroot=//p')
      extra+=(-extra-arg=--target=wasm32-unknown-emscripten "-extra-arg=--sysroot=$sysroot"
              -extra-arg=-D__EMSCRIPTEN__ -extra-arg=-DEMSCRIPTEN -extra-arg=-stdlib=libc++
              "-extra-arg=-isystem$sysroot/include/compat" "-extra-arg=-isystem$sysroot/include/c++/v1"
              "-extra-arg=-isystem$sysroot/include")
      ;;
  esac
  # The project's own files, not the generated tables or the sources of GoogleTest.
  files=$(python3 -c '
import json, os, sys
root = os.getcwd()
for entry in json.load(open(sys.argv[1])):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if path.endswith(".cpp") and path.startswith(root + "/") and "/build" not in path[len(root):]:
        print(path)' "$db" | sort -u)
  log=$build/check-names.log
  if ! run-clang-tidy-14 -p "$build" -quiet -j "$(nproc)" "${extra[@]}" $files >"$log" 2>&1; then
    sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E 'error:|warning:' | sort -u >&2 || cat "$log" >&2
    echo "check-names: names in $build break the house rules (CONTRIBUTING.md)" >&2
    status=1
  fi
done
[[ $status -eq 0 ]] && echo "names follow the house rules in: $*"
exit $status
