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
source "$(dirname "$0")/../xvfb-lib.sh"

# Waits until the pixel at X,Y has the colour, up to 10 s.
wait_pixel() { # wait_pixel X,Y COLOUR
  wait_until 10 pixels_are "$2 " "$1"
}

start_x 1280x800

# Right to left, 3 x 3, stacked, clock shown, 3 seconds of concentration.
cp "$kalvoret" "$work/"
printf '<?xml version="1.0" encoding="iso-8859-9"?>\n<Ayarlar language="1"><MentalMultiplication set01="0" set02="0" set03="1" set04="0" set05="3"/></Ayarlar>\n' > "$work/settings.xml"
(cd "$work" && exec ./kalvoret) &
pids+=($!)

# The settings window fills the 1280 x 800 screen; START at (288, 220) in
# the panel at (265, 470). The stage window stands at (0, 25), 1280 x 775.
wait_pixel 100,412 "#c5d6ed" || fail "no settings window"
program_has_focus() { [[ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" == "Kalvoret Mental Multiplications" ]]; }
wait_until 10 program_has_focus || fail "the settings window never took the keyboard"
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
list_has_ink() { (($("$x_ink" "$list_answer1") > 8)); }
wait_until 10 list_has_ink
read -r ink_cell ink_list < <("$x_ink" "$(cell 6)" "$list_answer1" | tr '\n' ' ')
[[ $ink_cell -gt $((caret_cell + 40)) ]] && echo "PASS: the digit in the answer grid" || fail "no digit in the answer cell ($ink_cell)"
[[ $ink_list -gt 8 ]] && echo "PASS: the digit in the list" || fail "no digit in the list ($ink_list)"
check "the cursor moved left and is highlighted" "$("$x_pixels" "$(cell_corner 5)")" "#d7e5f8"

xdotool key KP_Add
wait_until 10 pixels_are "#e5f980 #d7e5f8 " "$block2" "$block1" \
  && echo "PASS: keypad + makes question 2 current" \
  || fail "keypad + did not make question 2 current: $("$x_pixels" "$block2" "$block1" | tr '\n' ' ')"

finish
