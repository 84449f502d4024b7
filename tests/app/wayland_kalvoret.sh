#!/usr/bin/env bash
# The real executable on a Wayland desktop: a headless compositor with
# Xwayland, the program started with WAYLAND_DISPLAY and DISPLAY set as such
# a desktop sets them, XDG_SESSION_TYPE=wayland and no platform chosen. A
# compositor places Wayland windows itself (weston put the settings window
# at (103, 78) of a 1600 x 1000 screen), so the program must run through
# Xwayland (xcb).
# Under weston: xcb, the settings window on the Xwayland display; where the
# user chose Wayland (QT_QPA_PLATFORM, -platform), there is no X display or
# it does not answer, the program runs on Wayland, its app id the desktop
# entry's name. Nothing is clicked there: headless weston has no seat, and
# its Xwayland crashes on a pointer moved without one; nor is a place
# checked, as weston's X window manager places a transient window itself
# and now and then the settings window too.
# Under mutter (GNOME's compositor): START clicked, the stage at the
# settings window's left, 25 pixels below its top, and the backdrop over the
# whole screen below them.
# Guards the program left on Qt's Wayland plugin on a Wayland desktop with
# Xwayland at hand (the compositor then places every window), forcing xcb
# over the user's own choice or with no X server to answer, and a window
# not named after the desktop entry.
# Usage: wayland_kalvoret.sh KALVORET X_PIXELS
set -uo pipefail
kalvoret=$1
x_pixels=$2
source "$(dirname "$0")/../xvfb-lib.sh"

if ! command -v weston >/dev/null || ! command -v Xwayland >/dev/null; then
  echo "SKIP: weston or Xwayland is not installed"
  exit 77
fi

# Each compositor leads a session of its own; ending the session ends the
# processes it started (its shell, Xwayland, a D-Bus daemon).
sessions=()
# A compositor that sees its Xwayland end with it leaves its X displays' lock
# files and sockets in /tmp: once the process a lock names has ended, the
# displays the compositors' logs name are cleared of them here.
clear_x_displays() {
  local n lock pid
  for n in $(cat "$work/weston.log" "$work/mutter.log" 2>/dev/null \
    | sed -n 's/.*\(listening on display\|X11 display\) :\([0-9]*\)\(, (using :\([0-9]*\)\)\?.*/\2 \4/p'); do
    lock=/tmp/.X$n-lock
    [[ -f $lock ]] || continue
    pid=$(tr -d ' \n' <"$lock")
    [[ $pid =~ ^[0-9]+$ ]] && wait_until 10 gone "$pid" && rm -f "$lock" "/tmp/.X11-unix/X$n"
  done
}
end_sessions() {
  local s
  for s in "${sessions[@]}"; do kill -- -"$s" 2>/dev/null; done
  clear_x_displays
  cleanup
}
trap end_sessions EXIT

# Waits for a compositor started as PID to be ready (READY succeeds); when
# it ends first, says so and runs ON-DEATH (exit 77 skips the whole test).
# Usage: await_compositor NAME PID READY ON-DEATH LOG...
await_compositor() {
  local name=$1 pid=$2 ready=$3 on_death=$4
  shift 4
  ready_or_gone() { "$ready" || ! kill -0 "$pid" 2>/dev/null; }
  wait_until 30 ready_or_gone
  "$ready" && return 0
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "SKIP: $name cannot start here:"
    tail -n 5 "$@" 2>/dev/null
    $on_death
  fi
  fail "$name started but reported no Xwayland display"
  finish
}

# The program started in $work with the given environment on top of a
# Wayland desktop's ($socket, QT_QPA_PLATFORM and DISPLAY unset); sets
# $program.
# Usage: start_program [VARIABLE=VALUE...] COMMAND [ARGUMENTS...]
start_program() {
  (cd "$work" && exec env -u QT_QPA_PLATFORM -u DISPLAY WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland "$@") \
    > "$work/kalvoret.log" 2>&1 &
  program=$!
  pids+=($program)
}
end_program() { kill "$program"; wait "$program" 2>/dev/null; }
maps_have() { grep -q "$2" "/proc/$1/maps" 2>/dev/null; }
platform_of() { grep -o 'libqxcb\.so\|libqwayland-[a-z]*\.so' "/proc/$1/maps" 2>/dev/null | sort -u | tr '\n' ' '; }

window_of_size() { # the program's shown window of the given size (e.g. 1280x800)
  local id
  for id in $(xdotool search --onlyvisible --pid "$program" 2>/dev/null); do
    xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: $1" && echo "$id" && return 0
  done
  return 1
}
has_window() { window_of_size "$1" >/dev/null; }
# Where a window stands on the root, as "X Y" (xdotool's position counts a
# window manager's frame margin twice).
position_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'
}

# Right to left, 3 x 3, stacked, clock shown, 3 seconds of concentration.
cp "$kalvoret" "$work/kalvoret"
printf '<?xml version="1.0" encoding="iso-8859-9"?>\n<Ayarlar language="1"><MentalMultiplication set01="0" set02="0" set03="1" set04="0" set05="3"/></Ayarlar>\n' > "$work/settings.xml"

# --- weston, headless, with Xwayland --------------------------------------
export XDG_RUNTIME_DIR=$work/runtime-weston
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=kalvoret-weston-$$
# --debug for its scene graph, which names each window's app id.
setsid weston --backend=headless-backend.so --debug --xwayland --socket="$socket" \
  --width=1600 --height=1000 --idle-time=0 --log="$work/weston.log" >"$work/weston.out" 2>&1 &
weston_pid=$!
pids+=($weston_pid)
sessions+=($weston_pid)
# Weston writes the Xwayland display it listens on into its log.
weston_display() { sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" 2>/dev/null; }
weston_ready() { [[ -S "$XDG_RUNTIME_DIR/$socket" && -n "$(weston_display)" ]]; }
await_compositor weston "$weston_pid" weston_ready "exit 77" "$work/weston.log" "$work/weston.out"
xwayland=$(weston_display)
export DISPLAY=$xwayland

start_program DISPLAY="$xwayland" ./kalvoret
if wait_until 20 has_window 1280x800; then
  echo "PASS: the settings window is on the Xwayland display"
else
  fail "no settings window on the Xwayland display"
  head -n 5 "$work/kalvoret.log"
fi
check "the platform the program runs on" "$(platform_of "$program")" "libqxcb.so "
end_program

# Qt's own choice where the user made one or there is no X display: the
# program on Wayland, its window named after the desktop entry.
app_id_shown() { # app_id_shown PID
  WAYLAND_DISPLAY=$socket timeout 5 weston-debug scene-graph 2>/dev/null \
    | grep -q "PID $1, .*top-level window 'Kalvoret Mental Multiplications' of example\.kalvoret\.MentalMultiplications,"
}
on_wayland() { # on_wayland NAME [VARIABLE=VALUE...] COMMAND [ARGUMENTS...]
  local name=$1
  shift
  start_program "$@"
  wait_until 20 maps_have "$program" libqwayland-generic.so && echo "PASS: $name: on Wayland" \
    || fail "$name: not on Wayland: $(platform_of "$program")"
  # xcb is loaded only where it was tried first (xcb_tried set).
  [[ -z ${xcb_tried:-} ]] && maps_have "$program" libqxcb.so && fail "$name: xcb loaded as well"
  wait_until 20 app_id_shown "$program" && echo "PASS: $name: the app id is the desktop entry's" \
    || fail "$name: no window with the desktop entry's app id"
  end_program
}
on_wayland "QT_QPA_PLATFORM=wayland" DISPLAY="$xwayland" QT_QPA_PLATFORM=wayland ./kalvoret
on_wayland "-platform wayland" DISPLAY="$xwayland" ./kalvoret -platform wayland
on_wayland "no X display" ./kalvoret
# A DISPLAY no X server answers (left over from an ended session): Wayland
# as the fallback, not an end for want of a platform.
stale=600
while [[ -e /tmp/.X11-unix/X$stale || -e /tmp/.X$stale-lock ]]; do stale=$((stale + 1)); done
xcb_tried=1 on_wayland "an X display that does not answer" DISPLAY=":$stale" ./kalvoret

# --- mutter (GNOME's compositor), headless, with Xwayland ------------------
# Its X window manager keeps X windows where the program puts them, and its
# Xwayland takes xdotool's pointer.
if ! command -v mutter >/dev/null; then
  echo "SKIP: mutter is not installed"
  finish
fi
export XDG_RUNTIME_DIR=$work/runtime-mutter
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=kalvoret-mutter-$$
setsid dbus-run-session -- mutter --wayland --headless --virtual-monitor 1600x1000 \
  --wayland-display="$socket" >"$work/mutter.log" 2>&1 &
mutter_pid=$!
pids+=($mutter_pid)
sessions+=($mutter_pid)
mutter_display() { sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/mutter.log" 2>/dev/null; }
mutter_auth() { compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*" | head -n1; }
mutter_ready() { [[ -S "$XDG_RUNTIME_DIR/$socket" && -n "$(mutter_display)" && -n "$(mutter_auth)" ]]; }
await_compositor mutter "$mutter_pid" mutter_ready finish "$work/mutter.log"
DISPLAY=$(mutter_display)
XAUTHORITY=$(mutter_auth)
export DISPLAY XAUTHORITY

start_program DISPLAY="$DISPLAY" ./kalvoret
if ! wait_until 20 has_window 1280x800; then
  fail "mutter: no settings window on the Xwayland display"
  finish
fi
check "mutter: the platform the program runs on" "$(platform_of "$program")" "libqxcb.so "
settings=$(window_of_size 1280x800)
read -r sx sy < <(position_of "$settings")
check "mutter: the settings window's place, centred by the program" "$sx,$sy" "160,100"

# START: the panel stands at (265, 470) in the window, START at (288, 220)
# in it.
pointer_at() { [[ "$(xdotool getmouselocation 2>/dev/null)" == "x:$1 y:$2 "* ]]; }
xdotool mousemove $((sx + 640)) $((sy + 470 + 242))
wait_until 10 pointer_at $((sx + 640)) $((sy + 470 + 242)) || fail "mutter: the pointer never reached START"
xdotool click 1
if wait_until 10 has_window 1280x775; then
  read -r tx ty < <(position_of "$(window_of_size 1280x775)")
  check "mutter: the stage at the settings window's left, 25 pixels below its top" "$tx,$ty" "$sx,$((sy + 25))"
else
  fail "mutter: no stage window 25 pixels less high than the settings window"
fi

# The backdrop: item 1 of the control strip at (W - 72, 4), a window over
# the whole screen, stacked below the settings window and the stage.
xdotool mousemove $((sx + 1280 - 72 + 8)) $((sy + 4 + 7)) click 1
if wait_until 10 has_window 1600x1000; then
  backdrop=$(window_of_size 1600x1000)
  check "mutter: the backdrop's place" "$(position_of "$backdrop")" "0 0"
  bottom=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
  check "mutter: the backdrop at the bottom of the program's windows" "$((bottom))" "$backdrop"
else
  fail "mutter: no backdrop"
fi

finish
