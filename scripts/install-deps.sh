#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests and the
# program need and the machine does not have yet.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libpugixml-dev
  fonts-wine fonts-liberation2 fonts-dejavu-core
  xvfb xauth xfonts-base xdotool
  clang libclang-rt-14-dev
  dpkg-dev lintian desktop-file-utils appstream man-db
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi
