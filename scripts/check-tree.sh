#!/usr/bin/env bash
# The tree's own checks, which need no build: every C++ file as .clang-format lays it out, and
# every include and linked library in the layer order of the README.
# Usage: scripts/check-tree.sh            the whole tree
#        scripts/check-tree.sh --staged   the C++ files staged for commit (the pre-commit hook)
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${1:-} == --staged ]]; then
  git diff --cached --name-only --diff-filter=ACMR -z -- '*.cpp' '*.h' |
    xargs -0 -r clang-format-14 --dry-run -Werror
else
  git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror
fi
scripts/check-includes.py
