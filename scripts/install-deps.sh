#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests and the
# program need and the machine does not have yet, and makes the de_DE.UTF-8
# locale the tests write decimal numbers under.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libpugixml-dev libfontconfig-dev libsqlite3-dev libxcb1-dev
  qt6-gtk-platformtheme
  fonts-wine fonts-liberation2 fonts-dejavu-core
  xvfb xauth xfonts-base xdotool openbox x11-utils
  libxtst-dev libxdamage-dev
  weston xwayland qt6-wayland mutter dbus-daemon
  clang libclang-rt-14-dev lld
  dpkg-dev lintian desktop-file-utils appstream man-db
  locales libxml2-utils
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
  # Only what the packages need: what they merely recommend took a third
  # of the installing time. The one the program's user sees is listed above:
  # Qt's GTK platform theme, which gives a GNOME desktop's own save dialog
  # to the records' EXPORT.
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma, for the test that numbers in the stage record
# stay locale-free.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the de_DE.UTF-8 locale"
  if grep -q '^# *de_DE\.UTF-8 UTF-8' /etc/locale.gen; then
    sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
  fi
  locale-gen
fi
