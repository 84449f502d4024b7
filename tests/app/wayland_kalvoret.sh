#!/usr/bin/env bash
# The real executable on a Wayland desktop: a compositor with Xwayland, the
# program started with WAYLAND_DISPLAY and DISPLAY set as such a desktop
# sets them, XDG_SESSION_TYPE=wayland and no platform chosen. A compositor
# places Wayland windows itself (weston put the settings window at
# (103, 78) of a 1600 x 1000 screen), so the program must run through
# Xwayland (xcb).
# Under weston: xcb, the settings window where the program puts it, START
# opening the stage; where the user chose Wayland (QT_QPA_PLATFORM,
# -platform), there is no X display or it does not answer, the program runs
# on Wayland, its app id the desktop entry's name. Weston runs in a window
# of an Xvfb server: its headless backend has no seat, so nothing could be
# clicked (Xwayland crashes on a pointer moved without one), while the Xvfb
# pointer reaches weston as a user's would.
# Under mutter (GNOME's compositor), headless: the stage at the settings
# window's left, 25 pixels below its top, and the backdrop below them,
# which weston's X window manager does not keep (it places a transient
# window itself).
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

# The outer X server, larger than weston's window so the pointer can leave
# it and come back in.
start_x 1800x1200
outer=$DISPLAY

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=kalvoret-test-$$
# Weston in a session of its own (--debug for its scene graph, which names
# each window's app id), so its shell, keyboard and Xwayland end
# with it when the script ends.
setsid weston --backend=x11-backend.so --use-pixman --debug --xwayland --socket="$socket" \
  --width=1600 --height=1000 --idle-time=0 --log="$work/weston.log" >"$work/weston.out" 2>&1 &
weston_pid=$!
pids+=($weston_pid)
# Each compositor leads a session of its own; ending the session ends the
# processes it started.
sessions=($weston_pid)
end_sessions() { local s; for s in "${sessions[@]}"; do kill -- -"$s" 2>/dev/null; done; cleanup; }
trap end_sessions EXIT

# Weston writes the Xwayland display it listens on into its log.
xwayland_display() { sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" 2>/dev/null; }
weston_ready() { [[ -S "$XDG_RUNTIME_DIR/$socket" && -n "$(xwayland_display)" ]]; }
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
await_compositor weston "$weston_pid" weston_ready "exit 77" "$work/weston.log" "$work/weston.out"
xwayland=$(xwayland_display)

# Right to left, 3 x 3, stacked, clock shown, 3 seconds of concentration.
cp "$kalvoret" "$work/kalvoret"
printf '<?xml version="1.0" encoding="iso-8859-9"?>\n<Ayarlar language="1"><MentalMultiplication set01="0" set02="0" set03="1" set04="0" set05="3"/></Ayarlar>\n' > "$work/settings.xml"
(cd "$work" && exec env -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$socket" DISPLAY="$xwayland" XDG_SESSION_TYPE=wayland \
  ./kalvoret) > "$work/kalvoret.log" 2>&1 &
program=$!
pids+=($program)

export DISPLAY=$xwayland
window_of_size() { # the program's shown window of the given size (e.g. 1280x800)
  local id
  for id in $(xdotool search --onlyvisible --pid "$program" 2>/dev/null); do
    xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: $1" && echo "$id" && return 0
  done
  return 1
}
# Where a window stands on the root, as "X Y". Not xdotool's position: under
# weston's window manager it counts the frame's margin twice.
position_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'
}
has_window() { window_of_size "$1" >/dev/null; }

if ! wait_until 20 has_window 1280x800; then
  fail "no settings window on the Xwayland display"
  echo "platform libraries: $(grep -o "libq[a-z-]*\.so" "/proc/$program/maps" 2>/dev/null | sort -u | tr "\n" " ")"
  head -n 5 "$work/kalvoret.log"
  finish
fi
echo "PASS: the settings window is on the Xwayland display"
check "the platform the program runs on" "$(grep -o 'libqxcb\.so\|libqwayland-[a-z]*\.so' "/proc/$program/maps" | sort -u | tr '\n' ' ')" "libqxcb.so "
settings=$(window_of_size 1280x800)
read -r sx sy < <(position_of "$settings")
check "the settings window's place, centred by the program" "$sx,$sy" "160,100"

# START: the panel stands at (265, 470) in the window, START at (288, 220)
# in it. Xwayland's root and weston's output share their coordinates, and
# weston's output fills its window from the outer server's corner; the
# pointer comes in from outside so weston sees it enter.
start_x=$((sx + 640))
start_y=$((sy + 470 + 242))
pointer_at() { [[ "$(xdotool getmouselocation 2>/dev/null)" == "x:$1 y:$2 "* ]]; }
DISPLAY=$outer xdotool mousemove 1700 1100 mousemove "$start_x" "$start_y"
wait_until 10 pointer_at "$start_x" "$start_y" || fail "the pointer never reached Xwayland"
DISPLAY=$outer xdotool click 1
# The stage is 25 pixels less high than the settings window. Where it
# stands is weston's choice: its window manager places a transient window
# itself, not where the program asks (the settings window's left, 25 pixels
# below its top), so that is not checked here.
wait_until 10 has_window 1280x775 && echo "PASS: START opened the stage" || fail "no stage window"

# Qt's own choice where the user made one or there is no X display: the
# program on Wayland, its window named after the desktop entry.
kill "$program"
wait "$program" 2>/dev/null
maps_have() { grep -q "$2" "/proc/$1/maps" 2>/dev/null; }
app_id_shown() { # app_id_shown PID
  WAYLAND_DISPLAY=$socket timeout 5 weston-debug scene-graph 2>/dev/null \
    | grep -q "PID $1, .*top-level window 'Kalvoret Mental Multiplications' of example\.kalvoret\.MentalMultiplications,"
}
on_wayland() { # on_wayland NAME [VARIABLE=VALUE...] COMMAND [ARGUMENTS...]
  local name=$1
  shift
  (cd "$work" && exec env -u QT_QPA_PLATFORM -u DISPLAY WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland "$@") \
    > "$work/kalvoret.log" 2>&1 &
  local pid=$!
  pids+=($pid)
  wait_until 20 maps_have "$pid" libqwayland-generic.so && echo "PASS: $name: on Wayland" \
    || fail "$name: not on Wayland: $(grep -o 'libq[a-z-]*\.so' "/proc/$pid/maps" 2>/dev/null | sort -u | tr '\n' ' ')"
  # xcb is loaded only where it was tried first (xcb_tried set).
  [[ -z ${xcb_tried:-} ]] && maps_have "$pid" libqxcb.so && fail "$name: xcb loaded as well"
  wait_until 20 app_id_shown "$pid" && echo "PASS: $name: the app id is the desktop entry's" \
    || fail "$name: no window with the desktop entry's app id"
  kill "$pid"
  wait "$pid" 2>/dev/null
}
on_wayland "QT_QPA_PLATFORM=wayland" DISPLAY="$xwayland" QT_QPA_PLATFORM=wayland ./kalvoret
on_wayland "-platform wayland" DISPLAY="$xwayland" ./kalvoret -platform wayland
on_wayland "no X display" ./kalvoret
# A DISPLAY no X server answers (left over from an ended session): Wayland
# as the fallback, not an end for want of a platform.
stale=600
while [[ -e /tmp/.X11-unix/X$stale || -e /tmp/.X$stale-lock ]]; do stale=$((stale + 1)); done
xcb_tried=1 on_wayland "an X display that does not answer" DISPLAY=":$stale" ./kalvoret


# --- GNOME's compositor: mutter, headless, with Xwayland -----------------
# Unlike weston's, its X window manager keeps X windows where the program
# puts them, so the stage's place is checked there, and the backdrop below
# the program's windows. Mutter's headless Xwayland takes xdotool's pointer.
if ! command -v mutter >/dev/null; then
  echo "SKIP: mutter is not installed"
  finish
fi
mutter_runtime=$work/runtime-mutter
mkdir -m 700 "$mutter_runtime"
mutter_socket=kalvoret-mutter-$$
XDG_RUNTIME_DIR=$mutter_runtime setsid dbus-run-session -- mutter --wayland --headless \
  --virtual-monitor 1600x1000 --wayland-display="$mutter_socket" >"$work/mutter.log" 2>&1 &
mutter_pid=$!
pids+=($mutter_pid)
sessions+=($mutter_pid)
mutter_display() { sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/mutter.log" 2>/dev/null; }
mutter_ready() {
  [[ -S "$mutter_runtime/$mutter_socket" && -n "$(mutter_display)" ]] && compgen -G "$mutter_runtime/.mutter-Xwaylandauth.*" >/dev/null
}
await_compositor mutter "$mutter_pid" mutter_ready finish "$work/mutter.log"
export DISPLAY=$(mutter_display)
XAUTHORITY=$(compgen -G "$mutter_runtime/.mutter-Xwaylandauth.*" | head -n1)
export XAUTHORITY
(cd "$work" && exec env -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$mutter_socket" XDG_RUNTIME_DIR="$mutter_runtime" \
  XDG_SESSION_TYPE=wayland ./kalvoret) > "$work/kalvoret.log" 2>&1 &
program=$!
pids+=($program)
if ! wait_until 20 has_window 1280x800; then
  fail "mutter: no settings window on the Xwayland display"
  finish
fi
check "mutter: the platform the program runs on" "$(grep -o 'libqxcb\.so\|libqwayland-[a-z]*\.so' "/proc/$program/maps" | sort -u | tr '\n' ' ')" "libqxcb.so "
settings=$(window_of_size 1280x800)
read -r sx sy < <(position_of "$settings")
check "mutter: the settings window's place, centred by the program" "$sx,$sy" "160,100"
xdotool mousemove $((sx + 640)) $((sy + 470 + 242))
wait_until 10 pointer_at $((sx + 640)) $((sy + 470 + 242)) || fail "mutter: the pointer never reached START"
xdotool click 1
if wait_until 10 has_window 1280x775; then
  read -r tx ty < <(position_of "$(window_of_size 1280x775)")
  check "mutter: the stage at the settings window's left, 25 pixels below its top" "$tx,$ty" "$sx,$((sy + 25))"
else
  fail "mutter: no stage window"
fi
# The backdrop: item 1 of the control strip at (W - 72, 4), a window over
# the whole screen, stacked below the settings window and the stage.
xdotool mousemove $((sx + 1280 - 72 + 8)) $((sy + 4 + 7)) click 1
if wait_until 10 has_window 1600x1000; then
  backdrop=$(window_of_size 1600x1000)
  check "mutter: the backdrop's place" "$(position_of "$backdrop")" "0 0"
  bottom=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p' | cut -d, -f1)
  check "mutter: the backdrop at the bottom of the program's windows" "$((bottom))" "$backdrop"
else
  fail "mutter: no backdrop"
fi

finish
