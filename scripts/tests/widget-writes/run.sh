#!/usr/bin/env bash
# The window-writes check passes on a small clean tree and fails on each probe added to it,
# naming the probe's file.
# Usage: run.sh <source folder> <work folder>
set -euo pipefail
source=$1
work=$2
here=$source/scripts/tests/widget-writes
check=$source/scripts/check-widget-writes.sh

fresh() {
  rm -rf "$work"
  mkdir -p "$work"
  cp -r "$here/clean" "$work/tree"
}

fresh
if ! out=$("$check" "$work/tree" 2>&1); then
  echo "The clean tree fails the check:" >&2
  echo "$out" >&2
  exit 1
fi
echo "clean tree: passes"

failed=0
for probe in "$here"/probes/*; do
  fresh
  name=ui/${probe##*/}
  cp "$probe" "$work/tree/$name"
  if out=$("$check" "$work/tree" 2>&1); then
    echo "NOT CAUGHT: $name" >&2
    failed=1
  elif ! grep -q -F "$name is a window file" <<<"$out"; then
    echo "$name: the check failed for another reason:" >&2
    echo "$out" >&2
    failed=1
  else
    echo "caught: $name"
  fi
done
exit $failed
