#!/usr/bin/env bash
# Checks that no core target of the build needs Qt Gui or Qt Widgets, directly or through a
# library it needs (the build's own libraries and the system's, followed by their DT_NEEDED
# entries as the loader would, what `ldd` lists). The core targets are every target the build
# marks as core (property OPSDESK_CORE, set by opsdesk_core_library, opsdesk_widgetfree_library
# and opsdesk_mark_core, however the target is made), which the configuration lists in
# <build>/core-libraries.txt. A marked target that is not built, or that is no loadable file
# (a static or object library), fails too: what it needs cannot be read.
# Usage: scripts/check-widget-free.sh [build folder]  (default: the build folder of this repository)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
list=$build/core-libraries.txt
if [ ! -f "$list" ]; then
  echo "$list is missing: configure the build first." >&2
  exit 1
fi

# Where a needed library lives: beside the file that needs it first (RPATH $ORIGIN), then the system's.
declare -A systemPath=()
while read -r name path; do
  [ -n "${systemPath[$name]:-}" ] || systemPath[$name]=$path
done < <(ldconfig -p | sed -n 's/^[[:space:]]*\([^ ]*\) (\([^)]*x86-64[^)]*\)) => \(.*\)$/\1 \3/p')

locate() {
  if [ -f "$2/$1" ]; then
    path=$2/$1
  else
    path=${systemPath[$1]:-}
  fi
}

# What a file needs, read once per file.
declare -A neededOf=()
needed() {
  [ -n "${neededOf[$1]+set}" ] || neededOf[$1]=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
}

# Walks what the file needs, breadth first, and sets `chain` to the way it reaches Qt Gui or Qt
# Widgets; empty when it reaches neither.
guiChain() {
  local -A parent=()
  local queue=("$1") file dep name
  chain=""
  parent[${1##*/}]=""
  while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    name=${file##*/}
    needed "$file"
    for dep in ${neededOf[$file]}; do
      [ -z "${parent[$dep]+set}" ] || continue
      parent[$dep]=$name
      if [[ $dep == libQt6Gui.so* || $dep == libQt6Widgets.so* ]]; then
        chain=$dep
        while [ -n "$name" ]; do
          chain="$name -> $chain"
          name=${parent[$name]}
        done
        return
      fi
      locate "$dep" "${file%/*}"
      [ -z "$path" ] || queue+=("$path")
    done
  done
}

failed=0
checked=()
while read -r target type file; do
  [ -n "$target" ] || continue
  checked+=("$target")
  if [ "$file" = "-" ]; then
    echo "$target is marked core but is a $type: what it needs cannot be read; make it a shared library." >&2
    failed=1
    continue
  fi
  if [ ! -f "$file" ]; then
    echo "Not built: $file ($target, marked core; build first)" >&2
    failed=1
    continue
  fi
  guiChain "$file"
  if [ -n "$chain" ]; then
    echo "${file##*/} ($target) is core but needs Qt Gui or Qt Widgets: $chain" >&2
    failed=1
  fi
done <"$list"
if [ ${#checked[@]} -eq 0 ]; then
  echo "No target of $build is marked core." >&2
  exit 1
fi
[ $failed -eq 0 ] || exit 1
echo "No core target needs Qt Gui or Qt Widgets (${#checked[@]} checked: ${checked[*]})."
