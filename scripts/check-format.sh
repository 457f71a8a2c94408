#!/usr/bin/env bash
# Checks that the C++ sources follow .clang-format and names the files that do not.
# With --fix, formats every file in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--fix" ]; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 -r -n 40 -P "$(nproc)" clang-format -i
  exit 0
fi

bad=$(git ls-files -z '*.cpp' '*.h' |
  xargs -0 -r -n 40 -P "$(nproc)" clang-format --dry-run --Werror 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u || true)
if [ -n "$bad" ]; then
  echo "Not formatted as .clang-format asks (scripts/check-format.sh --fix formats them):" >&2
  echo "$bad" | sed 's/^/  /' >&2
  exit 1
fi
echo "All C++ files follow .clang-format."
