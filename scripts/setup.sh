#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need, when any is missing.
# Silent and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build make pkg-config
  qt6-base-dev qt6-5compat-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  libqt6sql6-sqlite libqt6sql6-odbc unixodbc tdsodbc
  libgcrypt20-dev zlib1g-dev sqlite3 libsqlite3-dev libxlsxwriter-dev poppler-utils libfreexl-dev
  fonts-wqy-microhei qt6-translations-l10n
  clang-format
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
