#!/usr/bin/env bash
# The real executable ended as a desktop session ends it, with a stage waiting
# for its history: SIGTERM (the logout), SIGHUP, SIGINT and the X server
# going away (Qt says "The X11 connection broke" and ends the program). Each
# round plays a stage to its results under Xvfb and openbox while the history
# cannot take it (a newer version's file, left byte for byte as it is), then
# ends the program; the stage must be in the spare file beside the history,
# and a signal must end the program as its close does (status 0). A last
# round holds the history from another program, lets go once the results
# are up, and sends SIGTERM: the stage is then in the history itself.
# Usage: xvfb_session_end.sh KALVORET X_PIXELS
set -uo pipefail
kalvoret=$1
x_pixels=$2
source "$(dirname "$0")/../xvfb-lib.sh"

windows_of_size() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$program" 2>/dev/null); do
    xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: $1" && echo "$id"
  done
}
has_windows() { (($(windows_of_size "$1" | grep -c .) == $2)); }
stage_lines() { grep -c '^stage ' "$1" 2>/dev/null; }
stored_stages() { sqlite3 "$1" "SELECT count(*) FROM stages" 2>/dev/null; }
file_has() { grep -q "$1" "$2" 2>/dev/null; }

# play_to_results ROUND: starts the program on an X server of its own (the
# one before, and its window manager, ended) and plays a stage of 3 x 3 to
# its results; sets $program and $xserver.
xserver= wm=
play_to_results() {
  [[ -n $xserver ]] && kill "$xserver" "$wm" 2>/dev/null
  rm -f "$work/display-1280x800"
  start_x 1280x800
  xserver=${pids[-1]}
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  pids+=($wm)
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_until 10 wm_running || fail "$1: openbox did not start"
  mkdir -p "$work/$1"
  cp "$kalvoret" "$work/$1/"
  printf '<?xml version="1.0" encoding="iso-8859-9"?>\n<Ayarlar language="1"><MentalMultiplication set01="0" set02="0" set03="1" set04="0" set05="3"/></Ayarlar>\n' > "$work/$1/settings.xml"
  (cd "$work/$1" && exec ./kalvoret 2>"$work/$1/stderr") &
  program=$!
  pids+=($program)
  wait_until 20 has_windows 1280x800 1 || { fail "$1: no settings window"; return 1; }
  # START: the panel stands at (265, 470), START at (288, 220) in it.
  xdotool mousemove 640 $((470 + 242)) click 1
  wait_until 10 has_windows 1280x775 1 || { fail "$1: no stage window"; return 1; }
  stage=$(windows_of_size 1280x775)
  # The countdown over, question 1 is current: block 1 of the list in its colour.
  local block1="$((384 + 8)),$((25 + 151 + 8))"
  wait_until 10 pixels_are "#e5f980 " "$block1" || { fail "$1: the countdown never ended"; return 1; }
  # FINISH, beside the answer panel; Yes (Enter) on its question.
  local x=$((527 + 226 + 30 + 75)) y=$((25 + 442 + 182 - 25))
  shown_before=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | wc -l)
  xdotool mousemove "$x" "$y" sleep 0.1 mousemove $((x + 1)) "$y" click 1
  question_shown() { (($(xdotool search --onlyvisible --pid "$program" 2>/dev/null | wc -l) > shown_before)); }
  wait_until 10 question_shown || { fail "$1: FINISH asked nothing"; return 1; }
  xdotool key Return
  stage_gone() { ! xdotool search --onlyvisible --pid "$program" 2>/dev/null | grep -qx "$stage"; }
  wait_until 10 stage_gone && wait_until 10 has_windows 1280x775 1 || { fail "$1: no results"; return 1; }
}

for end in TERM HUP INT X; do
  round=newer-$end
  export XDG_DATA_HOME=$work/$round/data
  history=$XDG_DATA_HOME/kalvoret/history.sqlite3
  mkdir -p "$(dirname "$history")"
  sqlite3 "$history" "CREATE TABLE t (x); PRAGMA user_version = 99;"
  cp "$history" "$work/$round.newer"
  play_to_results "$round" || continue
  spare=$history.unstored
  # The results are up; the session ends without waiting for anything else.
  if [[ $end == X ]]; then
    kill "$xserver"
  else
    kill -"$end" "$program"
  fi
  wait_until 20 gone "$program" || fail "$round: the program did not end"
  wait "$program"
  status=$?
  if [[ $end == X ]]; then
    file_has "X11 connection broke" "$work/$round/stderr" \
      && echo "PASS: $round: the program saw the X server go" || fail "$round: ended otherwise (status $status)"
  else
    check "$round: ended as at its close, status" "$status" "0"
  fi
  check "$round: stages in the spare file" "$(stage_lines "$spare")" "1"
  cmp -s "$history" "$work/$round.newer" && echo "PASS: $round: the newer history left as it was" \
    || fail "$round: the newer history was changed"
done

# Held by another program while the results come up, let go, then SIGTERM.
round=held-TERM
export XDG_DATA_HOME=$work/$round/data
history=$XDG_DATA_HOME/kalvoret/history.sqlite3
mkdir -p "$(dirname "$history")"
# A history of ours, made by the program's first stage.
if play_to_results "$round-first"; then
  stored_one() { [[ $(stored_stages "$history") == 1 ]]; }
  wait_until 10 stored_one || fail "$round: the first stage was not stored"
  mkfifo "$work/hold"
  sqlite3 "$history" <"$work/hold" >"$work/holder.out" 2>&1 &
  holder=$!
  pids+=($holder)
  exec 7>"$work/hold"
  echo "BEGIN EXCLUSIVE; SELECT 'held';" >&7
  wait_until 10 file_has held "$work/holder.out" || fail "$round: the other program did not take the history"
  kill "$program"
  wait_until 20 gone "$program"
  if play_to_results "$round"; then
    waiting() { [[ -s $history.unstored ]]; }
    wait_until 10 waiting && echo "PASS: $round: the stage waits in the spare file" \
      || fail "$round: no spare file while the stage waits"
    echo "COMMIT; SELECT 'free';" >&7
    wait_until 10 file_has free "$work/holder.out" || fail "$round: the other program did not let go"
    kill -TERM "$program"
    wait_until 20 gone "$program" || fail "$round: the program did not end"
    wait "$program"
    check "$round: ended as at its close, status" "$?" "0"
    check "$round: stages in the history" "$(stored_stages "$history")" "2"
    [[ ! -e $history.unstored ]] && echo "PASS: $round: no spare file left" || fail "$round: a spare file is left"
  fi
  exec 7>&-
fi

finish
