#!/usr/bin/env bash
# The real executable on a real X server (Xvfb): start-up size and place,
# pixels of the settings look, settings.xml before and after START, and the
# message and end on a screen that is too low.
# Usage: xvfb_kalvoret.sh KALVORET X_PIXELS
set -uo pipefail
kalvoret=$1
x_pixels=$2
work=$(mktemp -d)
failures=0
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { # check NAME ACTUAL EXPECTED
  if [[ "$2" == "$3" ]]; then echo "PASS: $1"; else fail "$1: got '$2', expected '$3'"; fi
}

# Starts an X server of WxH and sets DISPLAY to it.
start_x() {
  local fifo=$work/display-$1
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [[ -s $fifo ]] && break; sleep 0.1; done
  export DISPLAY=:$(head -n1 "$fifo")
}

# Waits for a window with the program's title of the given size (e.g. 1280x800).
wait_window() {
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name "^Kalvoret Mental Multiplications$" 2>/dev/null); do
      if xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: $1"; then echo "$id"; return 0; fi
    done
    sleep 0.1
  done
  return 1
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
  sleep 0.5
  # Outline row 23, the panel's control frame (outermost left ring), interior.
  check "settings look pixels" "$("$x_pixels" 600,135 261,682 100,412 | tr '\n' ' ')" "#969a92 #9b9b9d #c5d6ed "
  cmp -s "$work/a/settings.xml" "$work/odd.xml" && echo "PASS: valid file untouched at start-up" || fail "file rewritten at start-up"
  # START: the panel stands at (265, 470) in the window, START at (288, 220) in it.
  xdotool mousemove 640 $((112 + 470 + 242)) click 1
  sleep 0.5
  grep -q 'set01="1" set02="5" set03="1" set04="1" set05="5"' "$work/a/settings.xml" \
    && echo "PASS: START saved the screen's values" || fail "START did not save: $(cat "$work/a/settings.xml")"
  grep -q $'<Not>\xe7ok</Not>' "$work/a/settings.xml" && echo "PASS: extra content kept" || fail "extra content lost"
  check "competition background header bar" "$("$x_pixels" 600,140)" "#d7e5f8"
  # The close item, the fourth of the strip at (1280 - 72, 4), ends the program.
  xdotool mousemove $((1280 - 72 + 60)) $((112 + 4 + 7)) sleep 0.2 click 1
  for _ in $(seq 50); do xdotool search --onlyvisible --name "^Kalvoret Mental Multiplications$" >/dev/null 2>&1 || break; sleep 0.1; done
  xdotool search --onlyvisible --name "^Kalvoret Mental Multiplications$" >/dev/null 2>&1 \
    && fail "the close item left the window open" || echo "PASS: the close item closes the window"
  for _ in $(seq 50); do kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$first" 2>/dev/null && fail "still running after the close item" || echo "PASS: the close item ends the program"
else
  fail "no 1280 x 800 window on a 1280 x 1024 screen"
fi

# --- 1024 x 768: the window fills the screen; defaults written ------------
start_x 1024x768
mkdir -p "$work/b" && cp "$kalvoret" "$work/b/"
(cd "$work/b" && exec ./kalvoret) &
pids+=($!)
if id=$(wait_window 1024x768); then
  check "window fills the screen" "$(xdotool getwindowgeometry "$id" | sed -n 's/.*Position: \([0-9,]*\).*/\1/p')" "0,0"
  grep -q 'set01="0" set02="5" set03="1" set04="0" set05="60"' "$work/b/settings.xml" \
    && echo "PASS: defaults written at first start" || fail "no defaults: $(cat "$work/b/settings.xml" 2>&1)"
else
  fail "no 1024 x 768 window on a 1024 x 768 screen"
fi

# --- 1024 x 700: the message, then the end ---------------------------------
start_x 1024x700
mkdir -p "$work/c" && cp "$kalvoret" "$work/c/"
(cd "$work/c" && exec ./kalvoret) &
low=$!
pids+=($low)
box=""
for _ in $(seq 100); do
  box=$(xdotool search --onlyvisible --name "^Kalvoret Mental Multiplications$" 2>/dev/null | head -n1)
  [[ -n $box ]] && break
  sleep 0.1
done
if [[ -n $box ]]; then
  size=$(xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: //p')
  [[ $size != 1024x700 ]] && echo "PASS: a message box, not the window ($size)" || fail "the window was shown"
  xdotool windowfocus "$box" key Return
  for _ in $(seq 50); do kill -0 "$low" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$low" 2>/dev/null && fail "still running after OK" || echo "PASS: the program ended after OK"
else
  fail "no message box on a 1024 x 700 screen"
fi

echo "$failures failed"
exit $((failures > 0))
