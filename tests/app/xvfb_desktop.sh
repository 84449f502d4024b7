#!/usr/bin/env bash
# The real executable on an X server with a window manager (openbox), as a
# trainee meets it on a desktop: a click on the backdrop brings every one of
# the program's windows back over it, the settings window with its header
# included; and START reached behind open results (the settings window given
# the keyboard again, then Enter) brings the results back and starts nothing;
# and F1 shows the list of keys in a window of its own, framed and titled.
# Usage: xvfb_desktop.sh KALVORET X_PIXELS
set -uo pipefail
kalvoret=$1
x_pixels=$2
source "$(dirname "$0")/../xvfb-lib.sh"

start_x 1600x1000
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 10 wm_running || fail "openbox did not start"

# Right to left, 3 x 3, stacked, clock shown, 3 seconds of concentration.
cp "$kalvoret" "$work/"
printf '<?xml version="1.0" encoding="iso-8859-9"?>\n<Ayarlar language="1"><MentalMultiplication set01="0" set02="0" set03="1" set04="0" set05="3"/></Ayarlar>\n' > "$work/settings.xml"
(cd "$work" && exec ./kalvoret) &
program=$!
pids+=($program)

# The program's shown windows of the given size (e.g. 1280x775), one id a line.
windows_of_size() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$program" 2>/dev/null); do
    xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: $1" && echo "$id"
  done
}
count_of_size() { windows_of_size "$1" | grep -c .; }
has_windows() { (($(count_of_size "$1") == $2)); }
focus_is() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }

if ! wait_until 20 has_windows 1280x800 1; then
  fail "no settings window"
  finish
fi
settings=$(windows_of_size 1280x800)
read -r wx wy < <(xdotool getwindowgeometry "$settings" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
# A spot of the settings window's header strip, left of the web address: the
# stage covers all of the settings window but its top 25 rows, so the header
# is what shows whether the settings window stands over the backdrop.
header="$((wx + 300)),$((wy + 12))"

# The backdrop: item 1 of the control strip at (W - 72, 4).
xdotool mousemove $((wx + 1280 - 72 + 8)) $((wy + 4 + 7)) click 1
backdrop_shown() { (($(count_of_size 1600x1000) == 1)); }
wait_until 10 backdrop_shown && echo "PASS: the backdrop is shown" || fail "no backdrop"

# START: the panel stands at (265, 470) in the window, START at (288, 220) in it.
xdotool mousemove $((wx + 640)) $((wy + 470 + 242)) click 1
wait_until 10 has_windows 1280x775 1 && echo "PASS: START opened the stage" || fail "no stage window"
stage=$(windows_of_size 1280x775)
wait_until 10 focus_is "$stage" || fail "the stage never took the keyboard"
# The header as it shows over the settings window's top before anything is
# clicked.
header_colour=$("$x_pixels" "$header")

# A click on the backdrop outside the program's windows: the window manager
# raises the backdrop; the program must bring its windows back over it.
xdotool mousemove 20 20 click 1
wait_until 10 focus_is "$stage" && echo "PASS: the stage has the keyboard again" || fail "the stage lost the keyboard"
wait_until 10 pixels_are "$header_colour " "$header" \
  && echo "PASS: the settings window's header over the backdrop" \
  || fail "the backdrop hides the settings window: $("$x_pixels" "$header") at the header"

# The countdown covers the stage until question 1 turns current: block 1 of
# the list (512 x 191 at (384, 151) in the stage window) in its colour.
block1="$((wx + 384 + 8)),$((wy + 25 + 151 + 8))"
wait_until 10 pixels_are "#e5f980 " "$block1" || fail "the countdown never ended"

# FINISH for N = 3, stacked, in the 1280 x 775 stage window: the answer panel
# (226 x 182) at (527, 442), FINISH 30 to its right, 150 x 50, level with the
# panel's bottom.
finish_x=$((wx + 527 + 226 + 30 + 75))
finish_y=$((wy + 25 + 442 + 182 - 25))
xdotool mousemove "$finish_x" "$finish_y" sleep 0.1 mousemove $((finish_x + 1)) "$finish_y" click 1
question_shown() { (($(xdotool search --onlyvisible --pid "$program" 2>/dev/null | wc -l) > 3)); }
wait_until 10 question_shown || fail "FINISH asked nothing"
xdotool key Return
stage_gone() { ! xdotool search --onlyvisible --pid "$program" 2>/dev/null | grep -qx "$stage"; }
wait_until 10 stage_gone || fail "the stage did not end"
wait_until 10 has_windows 1280x775 1 && echo "PASS: the results are shown" || fail "no results window"
results=$(windows_of_size 1280x775)

# The settings window takes the keyboard (a click on its header strip), then
# Enter reaches START.
xdotool mousemove $((wx + 300)) $((wy + 12)) click 1
wait_until 10 focus_is "$settings" || fail "the settings window did not take the keyboard"
xdotool key Return
wait_until 10 focus_is "$results" && echo "PASS: START behind the results brings them back" \
  || fail "START behind the results left them behind"
check "windows over the settings window after START behind the results" "$(count_of_size 1280x775)" "1"
check "the results window is the one shown" "$(windows_of_size 1280x775)" "$results"

# F1: the list of keys in a window the window manager frames and titles, as
# it does the Yes/No box (_NET_FRAME_EXTENTS: left, right, top, bottom).
xdotool key F1
keys_list() { xdotool search --all --onlyvisible --pid "$program" --name '^KEYS$' 2>/dev/null | head -n1; }
# Asked again at each try (a "$(keys_list)" written in the wait's own
# arguments would be asked once, before the list could show).
keys_shown() { test -n "$(keys_list)"; }
keys_gone() { test -z "$(keys_list)"; }
wait_until 10 keys_shown || fail "F1 showed no list of keys"
keys=$(keys_list)
framed() { xprop -id "$keys" _NET_FRAME_EXTENTS 2>/dev/null | grep -qE '= [0-9]+, [0-9]+, [1-9][0-9]*, '; }
wait_until 10 framed && echo "PASS: the list of keys has a frame and title bar" \
  || fail "the list of keys has no frame: $(xprop -id "$keys" _NET_FRAME_EXTENTS 2>&1)"
xdotool key Escape
wait_until 10 keys_gone || fail "Escape left the list of keys open"

finish
