#!/usr/bin/env bash
# The core-library check passes on a build of clean core libraries and fails on a build with
# the probes beside them, naming each probe.
# Usage: run.sh <source folder> <work folder> <cmake> <generator> <C++ compiler> [compiler launcher]
set -euo pipefail
source=$1
work=$2
cmake=$3
generator=$4
compiler=$5
launcher=${6:-}
here=$source/scripts/tests/widget-free
check=$source/scripts/check-widget-free.sh
probes=(probe_core_needs_gui probe_core_needs_widgets probe_gui_through_a_library
  probe_plain_library_marked_core probe_own_target_marked_core probe_static_core probe_core_not_built)

# Configures and builds the probes' project, with the probes or without.
build() {
  local log=$work/build.log
  if ! "$cmake" -S "$here" -B "$work/build" -G "$generator" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$compiler" \
    ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} -DOPSDESK_SOURCE_DIR="$source" -DPROBES="$1" \
    >"$log" 2>&1 || ! "$cmake" --build "$work/build" >>"$log" 2>&1; then
    echo "The probes' project does not build (PROBES=$1):" >&2
    cat "$log" >&2
    exit 1
  fi
}

rm -rf "$work"
mkdir -p "$work"
build OFF
if ! out=$("$check" "$work/build" 2>&1); then
  echo "The clean libraries fail the check:" >&2
  echo "$out" >&2
  exit 1
fi
echo "clean libraries: pass"

build ON
if out=$("$check" "$work/build" 2>&1); then
  echo "NOT CAUGHT: the check passes with the probes" >&2
  exit 1
fi
failed=0
for probe in "${probes[@]}"; do
  if line=$(grep -E "(^|[ (/])(lib)?$probe[ ).,]" <<<"$out"); then
    echo "caught: $line"
  else
    echo "NOT CAUGHT: $probe" >&2
    failed=1
  fi
done
if grep -q -E 'cleancore|cleanfree' <<<"$out"; then
  echo "The clean libraries fail beside the probes:" >&2
  echo "$out" >&2
  failed=1
fi
exit $failed
