#!/usr/bin/env bash
# The Debian package, built from the build folder into a throwaway folder:
# its files and dependencies exactly, lintian without errors, the desktop
# entry, metainfo, icons and manual page as installed, and the program from
# the package's layout, run as an unprivileged user with a throwaway home,
# keeping its settings in that home's configuration folder, and run by root
# from a system folder, writing nothing beside itself.
# Usage: package_test.sh CPACK BUILD_DIR VERSION APP_ID SCREEN_JSON "ICON SIZES"
set -uo pipefail
cpack=$1
build=$2
version=$3
app_id=$4
screen_json=$5
read -r -a icon_sizes <<<"$6"

work=$(mktemp -d)
chmod 755 "$work"
# The tools' own temporary files too (lintian leaves its mldbm-elf-* behind).
export TMPDIR=$work
failures=0
program=""
cleanup() {
  [[ -n $program ]] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "PASS: $*"; }
check() { # check NAME ACTUAL EXPECTED
  if [[ "$2" == "$3" ]]; then pass "$1"; else fail "$1: got '$2', expected '$3'"; fi
}

# --- The package builds -----------------------------------------------------
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  fail "cpack"
  echo "$failures failed"
  exit 1
fi
deb=$(ls "$work"/package/kalvoret_"$version"_*.deb 2>/dev/null | head -n1)
[[ -f $deb ]] || { fail "no kalvoret_${version}_*.deb"; exit 1; }
pass "package built: $(basename "$deb"), $(stat -c %s "$deb") bytes, Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB"

# --- Its files, and nothing else ----------------------------------------------
expected=(
  ./usr/bin/kalvoret
  "./usr/share/applications/$app_id.desktop"
  "./usr/share/metainfo/$app_id.metainfo.xml"
  ./usr/share/man/man1/kalvoret.1.gz
  ./usr/share/doc/kalvoret/copyright
  ./usr/share/doc/kalvoret/changelog.gz
)
for size in "${icon_sizes[@]}"; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
check "package files" \
  "$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort | tr '\n' ' ')" \
  "$(printf '%s\n' "${expected[@]}" | sort | tr '\n' ' ')"

# --- Its dependencies: the linked libraries' packages and the fonts ---------------
check "dependencies" \
  "$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/(.*)//; s/ //g' | sort | tr '\n' ' ')" \
  "fonts-dejavu-core fonts-liberation2 fonts-wine libc6 libfontconfig1 libgcc-s1 libpugixml1v5 libqt6core6 libqt6gui6 libqt6widgets6 libsqlite3-0 libstdc++6 libxcb1 "
# Qt's Wayland plugin: without it, a Wayland desktop with no Xwayland gets no window.
check "recommendations" "$(dpkg-deb -f "$deb" Recommends)" "qt6-wayland"

# --- lintian: no error; whatever else it says is shown ------------------------
if lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1; then
  pass "lintian: no error ($(grep -c '^W:' "$work/lintian.log") warnings, $(grep -c '^I:' "$work/lintian.log") infos)"
else
  fail "lintian"
fi
grep -E '^[EWI]:' "$work/lintian.log"

# --- The installed files, unpacked ------------------------------------------------
root=$work/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
desktop-file-validate "$share/applications/$app_id.desktop" && pass "desktop-file-validate" \
  || fail "desktop-file-validate"
# As a packager runs it: with its network checks of any web address.
appstreamcli validate "$share/metainfo/$app_id.metainfo.xml" >"$work/appstream.log" 2>&1 \
  && pass "appstreamcli validate" || { cat "$work/appstream.log"; fail "appstreamcli validate"; }
check "desktop entry's icon" "$(sed -n 's/^Icon=//p' "$share/applications/$app_id.desktop")" "$app_id"
check "metainfo's launchable" \
  "$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$share/metainfo/$app_id.metainfo.xml")" \
  "$app_id.desktop"
grep -q "<release version=\"$version\"" "$share/metainfo/$app_id.metainfo.xml" \
  && pass "metainfo names release $version" || fail "no release $version in the metainfo"

# Each icon is a PNG of the size its folder names (width and height from IHDR).
for size in "${icon_sizes[@]}"; do
  png="$share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  check "icon ${size}x${size}" "$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null \
    | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')" "${size}x${size}"
done

page="$share/man/man1/kalvoret.1.gz"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
check "manual page renders without warnings" "$warnings" ""
text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
for needed in "--help" "--version" "~/.config/kalvoret/settings.xml" "XDG_CONFIG_HOME"; do
  grep -qF -- "$needed" <<<"$text" && pass "manual page names $needed" || fail "manual page lacks $needed"
done

# --- The program from the package, as an ordinary user --------------------------
# As root the program runs as nobody; anyone else is an ordinary user already.
home=$work/home
runtime=$work/runtime
mkdir -p "$home" "$runtime"
chmod 700 "$runtime"
cp "$screen_json" "$work/screen.json"
chmod 644 "$work/screen.json"
# A command line prefix rather than a function only, so the program can be
# started in the background with exec: $! is then the program itself, which
# cleanup can end (a function would leave a subshell there and the program
# running on after the test).
user_env=(env -i HOME="$home" XDG_RUNTIME_DIR="$runtime" PATH=/usr/bin:/bin LC_ALL=C.UTF-8)
user=$(id -un)
if [[ $(id -u) == 0 ]]; then
  user=nobody
  group=$(id -gn "$user")
  chown "$user:$group" "$home" "$runtime"
  user_env=(setpriv --reuid="$user" --regid="$group" --clear-groups "${user_env[@]}")
fi
as_user() { "${user_env[@]}" "$@"; }
kalvoret=$root/usr/bin/kalvoret
# True while $program is the packaged program (not a shell, not setpriv or env).
program_running() { [[ $(cat "/proc/$program/comm" 2>/dev/null) == kalvoret ]]; }

# Without a display or platform: --version and --help end before any window.
check "--version" "$(as_user "$kalvoret" --version)" "kalvoret $version"
as_user "$kalvoret" --help >"$work/help.txt" 2>&1 && head -n1 "$work/help.txt" | grep -q '^Usage: kalvoret' \
  && pass "--help prints its usage and exits 0" || fail "--help: $(cat "$work/help.txt")"

# Without any display: one line saying so, exit 1, no abort.
as_user "$kalvoret" >"$work/nodisplay.log" 2>&1
check "without a display: exit status" "$?" "1"
grep -q 'graphical session is needed' "$work/nodisplay.log" \
  && pass "without a display: says a graphical session is needed" || fail "without a display: $(cat "$work/nodisplay.log")"

exec "${user_env[@]}" QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" "$kalvoret" --unknown-option \
  >"$work/run.log" 2>&1 &
program=$!
settings=$home/.config/kalvoret/settings.xml
for _ in $(seq 200); do
  [[ -s $settings ]] && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.05
done
if [[ -s $settings ]]; then
  pass "settings.xml in the home's configuration folder"
  check "settings.xml belongs to the user" "$(stat -c %U "$settings")" "$user"
  grep -q 'set01="0" set02="5" set03="1" set04="0" set05="60"' "$settings" \
    && pass "default choices written" || fail "settings.xml: $(cat "$settings")"
  program_running && pass "the program keeps running" || fail "the program ended: $(cat "$work/run.log")"
else
  fail "no $settings: $(cat "$work/run.log")"
fi
check "nothing written into the unpacked package" "$(find "$root" -newer "$deb" -type f | tr '\n' ' ')" ""
[[ -n $program ]] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
program=""

# --- The program in a system folder, run by root ------------------------------
# Root may write into /usr/local/bin, yet the installed program must keep its
# settings in root's configuration folder. The packaged program is mounted
# there in a mount namespace of its own, so nothing outside the test sees it.
if [[ $(id -u) != 0 ]]; then
  echo "SKIP: a system folder's program run by root: not root"
elif ! unshare --mount true 2>/dev/null; then
  echo "SKIP: a system folder's program run by root: no mount namespace here"
else
  system_bin=$work/system-bin
  root_home=$work/root-home
  mkdir -p "$system_bin" "$root_home" "$root_home/runtime"
  chmod 700 "$root_home/runtime"
  cp "$kalvoret" "$system_bin/kalvoret"
  # unshare, sh and env each exec the next: $! is the program itself.
  unshare --mount --propagation private sh -c 'mount --bind "$1" /usr/local/bin && shift && exec "$@"' sh \
    "$system_bin" env -i HOME="$root_home" XDG_RUNTIME_DIR="$root_home/runtime" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 \
    QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" /usr/local/bin/kalvoret >"$work/root-run.log" 2>&1 &
  program=$!
  settings=$root_home/.config/kalvoret/settings.xml
  for _ in $(seq 200); do
    [[ -s $settings ]] && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.05
  done
  [[ -s $settings ]] && pass "root: settings.xml in root's configuration folder" \
    || fail "root: no $settings: $(cat "$work/root-run.log")"
  program_running && pass "root: the program keeps running" || fail "root: the program ended: $(cat "$work/root-run.log")"
  check "root: nothing written beside the program in /usr/local/bin" "$(ls -A "$system_bin" | tr '\n' ' ')" "kalvoret "
fi

echo "$failures failed"
exit $((failures > 0))
