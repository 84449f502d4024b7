#!/usr/bin/env bash
# The stage on a real X server (Xvfb, no window manager): START opens it and
# it takes the keyboard by itself, the countdown covers it and goes, question
# 1 is current, a typed digit lands in the answer grid and in the list, and
# keypad + moves to question 2.
# Usage: xvfb_stage.sh KALVORET X_PIXELS X_INK
set -uo pipefail
kalvoret=$1
x_pixels=$2
x_ink=$3
work=$(mktemp -d)
failures=0
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { # check NAME ACTUAL EXPECTED
  if [[ "$2" == "$3" ]]; then echo "PASS: $1"; else fail "$1: got '$2', expected '$3'"; fi
}
# Waits until the pixel at X,Y has the colour, up to 10 s.
wait_pixel() { # wait_pixel X,Y COLOUR
  for _ in $(seq 100); do [[ $("$x_pixels" "$1") == "$2" ]] && return 0; sleep 0.1; done
  return 1
}

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")

# Right to left, 3 x 3, stacked, clock shown, 3 seconds of concentration.
cp "$kalvoret" "$work/"
printf '<?xml version="1.0" encoding="iso-8859-9"?>\n<Ayarlar language="1"><MentalMultiplication set01="0" set02="0" set03="1" set04="0" set05="3"/></Ayarlar>\n' > "$work/settings.xml"
(cd "$work" && exec ./kalvoret) &
pids+=($!)

# The settings window fills the 1280 x 800 screen; START at (288, 220) in
# the panel at (265, 470). The stage window stands at (0, 25), 1280 x 775.
wait_pixel 100,412 "#c5d6ed" || fail "no settings window"
sleep 0.3
xdotool mousemove 640 $((470 + 242)) click 1

# Where the stage puts things for N = 3, format 1, in a 1280 x 775 window:
# the list is 512 x 191 and the answer grid 218 x 128, so the list's top is
# round((775 - (191 + 128 + 100 + 54)) / 2) = 151, its left (1280 - 512) / 2.
top=25
list_left=384; list_top=$((top + 151))
# Block q's coloured area starts 6 pixels in (row 1, column 5k + 1).
block1="$((list_left + 8)),$((list_top + 8))"
block2="$((list_left + 108 + 2)),$((list_top + 8))"
# The answer panel (226 wide) is 100 below the list; the grid at (4, 50) in
# it, cells 1 pixel inside its frame: column c (1..6) starts 6 + 34 (c - 1)
# pixels in, the answer row 86 pixels down, each cell 34 x 34.
grid_left=$(((1280 - 226) / 2 + 4 + 1)); grid_top=$((list_top + 191 + 100 + 50 + 1))
cell() { echo "$((grid_left + 6 + 34 * ($1 - 1))),$((grid_top + 86)),34,34"; }
cell_corner() { echo "$((grid_left + 6 + 34 * ($1 - 1) + 3)),$((grid_top + 86 + 3))"; }
# The list's answer cells of block 1: row 5 (58 down, 21 high), columns 2
# and 3 (12 to 90 across).
list_answer1="$((list_left + 12)),$((list_top + 58)),78,21"

check "the countdown panel covers the list" "$("$x_pixels" "$block1")" "#c5d6ed"
if wait_pixel "$block1" "#e5f980"; then
  echo "PASS: the countdown ended and question 1 is current"
else
  fail "question 1 never became current (no activation?): $("$x_pixels" "$block1")"
fi
# Before typing the cursor cell shows only the editor's caret (a 1-pixel
# line), and the list's answer cells nothing.
read -r caret_cell ink_list < <("$x_ink" "$(cell 6)" "$list_answer1" | tr '\n' ' ')
[[ $caret_cell -gt 0 && $caret_cell -le 34 ]] && echo "PASS: the editor's caret in the units cell" \
  || fail "no caret alone in the units cell ($caret_cell)"
check "nothing in the list's answer cells" "$ink_list" "0"

xdotool key 7
sleep 0.3
read -r ink_cell ink_list < <("$x_ink" "$(cell 6)" "$list_answer1" | tr '\n' ' ')
[[ $ink_cell -gt $((caret_cell + 40)) ]] && echo "PASS: the digit in the answer grid" || fail "no digit in the answer cell ($ink_cell)"
[[ $ink_list -gt 8 ]] && echo "PASS: the digit in the list" || fail "no digit in the list ($ink_list)"
check "the cursor moved left and is highlighted" "$("$x_pixels" "$(cell_corner 5)")" "#d7e5f8"

xdotool key KP_Add
sleep 0.3
check "keypad + makes question 2 current" "$("$x_pixels" "$block2" "$block1" | tr '\n' ' ')" "#e5f980 #d7e5f8 "

echo "$failures failed"
exit $((failures > 0))
