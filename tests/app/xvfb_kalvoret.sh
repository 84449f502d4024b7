#!/usr/bin/env bash
# The real executable on a real X server (Xvfb): start-up size and place,
# pixels of the settings look, settings.xml before and after START, and the
# message and end on a screen that is too low.
# Usage: xvfb_kalvoret.sh KALVORET X_PIXELS
set -uo pipefail
kalvoret=$1
x_pixels=$2
source "$(dirname "$0")/../xvfb-lib.sh"

program_window_shown() { xdotool search --onlyvisible --name "^Kalvoret Mental Multiplications$" >/dev/null 2>&1; }
program_window_gone() { ! program_window_shown; }
process_ended() { ! kill -0 "$1" 2>/dev/null; }
file_has() { grep -q "$1" "$2" 2>/dev/null; }
focus_is() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }

# Prints the id of a shown window with the program's title of the given size
# (e.g. 1280x800); fails when there is none.
window_of_size() {
  local id
  for id in $(xdotool search --onlyvisible --name "^Kalvoret Mental Multiplications$" 2>/dev/null); do
    if xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: $1"; then echo "$id"; return 0; fi
  done
  return 1
}

# Waits for that window and prints its id.
wait_window() {
  wait_until 20 window_of_size "$1" >/dev/null && window_of_size "$1"
}

# --- 1280 x 1024: the window is 1280 x 800, centred ---------------------
start_x 1280x1024
mkdir -p "$work/a" && cp "$kalvoret" "$work/a/"
# An odd but valid file: a bad question type, CRLF, an extra element.
printf '<?xml version="1.0" encoding="iso-8859-9"?>\r\n<Ayarlar language="1">\r\n <MentalMultiplication set01="1" set02="9" set03="1" set04="1" set05="5"/>\r\n <Not>\xe7ok</Not>\r\n</Ayarlar>\r\n' > "$work/a/settings.xml"
cp "$work/a/settings.xml" "$work/odd.xml"
(cd "$work/a" && exec ./kalvoret) &
first=$!
pids+=($first)
if id=$(wait_window 1280x800); then
  check "window place" "$(xdotool getwindowgeometry "$id" | sed -n 's/.*Position: \([0-9,]*\).*/\1/p')" "0,112"
  # Outline row 23, the panel's control frame (outermost left ring), interior,
  # once the window has painted them.
  settings_look="#969a92 #9b9b9d #c5d6ed "
  wait_until 10 pixels_are "$settings_look" 600,135 261,682 100,412
  check "settings look pixels" "$("$x_pixels" 600,135 261,682 100,412 | tr '\n' ' ')" "$settings_look"
  cmp -s "$work/a/settings.xml" "$work/odd.xml" && echo "PASS: valid file untouched at start-up" || fail "file rewritten at start-up"
  # START: the panel stands at (265, 470) in the window, START at (288, 220) in it.
  xdotool mousemove 640 $((112 + 470 + 242)) click 1
  saved='set01="1" set02="5" set03="1" set04="1" set05="5"'
  wait_until 10 file_has "$saved" "$work/a/settings.xml" \
    && echo "PASS: START saved the screen's values" || fail "START did not save: $(cat "$work/a/settings.xml")"
  grep -q $'<Not>\xe7ok</Not>' "$work/a/settings.xml" && echo "PASS: extra content kept" || fail "extra content lost"
  wait_until 10 pixels_are "#d7e5f8 " 600,140
  check "competition background header bar" "$("$x_pixels" 600,140)" "#d7e5f8"
  # The close item, the fourth of the strip at (1280 - 72, 4), ends the program;
  # its press acts on the item under the pointer even before the move arrives.
  xdotool mousemove $((1280 - 72 + 60)) $((112 + 4 + 7)) click 1
  wait_until 10 program_window_gone \
    && echo "PASS: the close item closes the window" || fail "the close item left the window open"
  wait_until 10 process_ended "$first" \
    && echo "PASS: the close item ends the program" || fail "still running after the close item"
else
  fail "no 1280 x 800 window on a 1280 x 1024 screen"
fi

# --- 1024 x 768: the window fills the screen; defaults written ------------
start_x 1024x768
mkdir -p "$work/b" && cp "$kalvoret" "$work/b/"
(cd "$work/b" && exec ./kalvoret) &
second=$!
pids+=($second)
if id=$(wait_window 1024x768); then
  check "window fills the screen" "$(xdotool getwindowgeometry "$id" | sed -n 's/.*Position: \([0-9,]*\).*/\1/p')" "0,0"
  wait_until 10 file_has 'set01="0" set02="5" set03="1" set04="0" set05="60"' "$work/b/settings.xml" \
    && echo "PASS: defaults written at first start" || fail "no defaults: $(cat "$work/b/settings.xml" 2>&1)"
  # START has the keyboard.
  xdotool key Return
  wait_until 10 pixels_are "#d7e5f8 " 600,28 \
    && echo "PASS: Enter on START at a first start" || fail "Enter did not start a stage"
else
  fail "no 1024 x 768 window on a 1024 x 768 screen"
fi

# --- 1024 x 700: the message, then the end ---------------------------------
start_x 1024x700
mkdir -p "$work/c" && cp "$kalvoret" "$work/c/"
(cd "$work/c" && exec ./kalvoret) &
low=$!
pids+=($low)
if wait_until 20 program_window_shown; then
  box=$(xdotool search --onlyvisible --name "^Kalvoret Mental Multiplications$" | head -n1)
  size=$(xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: //p')
  [[ $size != 1024x700 ]] && echo "PASS: a message box, not the window ($size)" || fail "the window was shown"
  # No window manager gives the box the focus: the script does, and waits
  # until the server reports it before it sends the key.
  xdotool windowfocus "$box"
  wait_until 10 focus_is "$box"
  xdotool key Return
  wait_until 10 process_ended "$low" \
    && echo "PASS: the program ended after OK" || fail "still running after OK"
else
  fail "no message box on a 1024 x 700 screen"
fi

finish
