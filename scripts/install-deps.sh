#!/usr/bin/env bash
# Installs, from Debian's packages, what the machine does not have yet of the
# sets named as arguments:
#   run      building the program and running it (scripts/run.sh)
#   package  that, and making its Debian package (scripts/package.sh)
#   test     everything: the test suite's tools too (X servers, compositors,
#            clang, the package checkers), and the de_DE.UTF-8 locale a test
#            writes decimal numbers under (scripts/test.sh)
# With no argument, test.
set -euo pipefail

run=(
  cmake g++ make pkg-config
  qt6-base-dev libpugixml-dev libfontconfig-dev libsqlite3-dev libxcb1-dev
  fonts-wine fonts-liberation2 fonts-dejavu-core
  # Qt's GTK platform theme gives a GNOME desktop's own save dialog to the
  # records' EXPORT; Qt's Wayland platform runs the program on a desktop
  # without X.
  qt6-gtk-platformtheme qt6-wayland
)
# CPack finds the package's dependencies with dpkg-shlibdeps, after file
# tells it which files are programs.
package=(dpkg-dev file)
test=(
  xvfb xauth xfonts-base xdotool openbox x11-utils
  libxtst-dev libxdamage-dev
  weston xwayland mutter dbus-daemon
  # The accessibility bus and its Python client: the program played through
  # the desktop's accessibility tree.
  at-spi2-core python3-pyatspi
  clang libclang-rt-14-dev lld
  lintian desktop-file-utils appstream man-db
  locales libxml2-utils
)

(($#)) || set -- test
packages=("${run[@]}")
for set in "$@"; do
  case $set in
    run) ;;
    package) packages+=("${package[@]}") ;;
    test) packages+=("${package[@]}" "${test[@]}") ;;
    *) echo "install-deps.sh: no set of packages named '$set' (run, package or test)" >&2; exit 2 ;;
  esac
done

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
  # of the installing time.
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma, for the test that numbers in the stage record
# stay locale-free.
[[ " $* " == *" test "* ]] || exit 0
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the de_DE.UTF-8 locale"
  if grep -q '^# *de_DE\.UTF-8 UTF-8' /etc/locale.gen; then
    sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
  fi
  locale-gen
fi
