#!/usr/bin/env bash
# Interrupted saves: kills the real program (SIGKILL) at random moments while
# it writes settings.xml, and checks after every kill that the file is byte
# for byte either the one that was there or the one the program writes, and
# that its temporary files do not pile up.
#   bash bench/run-save-kills.sh [KILLS] [BUILD_DIR] [SEED]
# KILLS (default 1000) are shared by five cases: start-up with no file, with
# a file that is not well-formed, with a well-formed file of the wrong root,
# with an empty file, and START pressed on a valid file (the only save of a
# run that starts on a valid file). Each case first runs the program without
# a kill, to learn how long it takes to reach the save and what it writes.
# The kills then come in three kinds, in turn: at a random delay from 0 to
# 1.5 times that time, near that time (within 15 % of it), and as soon as
# the save's temporary file appears (plus 0 to 3 ms), so many land between
# the temporary's creation and its rename. The temporary a killed run leaves
# stays for the next run, which must remove it before it writes its own.
# Prints the kills, what the file was after them, and any finding; exits
# non-zero on a finding. Runs on one Xvfb server (1280 x 1024) for the lot.
set -uo pipefail
kills=${1:-1000}
build=${2:-build}
seed=${3:-$((SRANDOM % 100000))}
kalvoret=$build/src/app/kalvoret
x_pixels=$build/tests/app/x_pixels
[[ -x $kalvoret && -x $x_pixels ]] || {
  echo "needs $kalvoret and $x_pixels (cmake --build $build --target kalvoret x_pixels)"
  exit 2
}
# shellcheck source=../tests/xvfb-lib.sh
source "$(dirname "$0")/../tests/xvfb-lib.sh"
RANDOM=$seed
shopt -s nullglob

# A pipe nobody writes to: `read -t` on it waits a fractional time without
# starting a process, so short delays stay short.
mkfifo "$work/never"
exec {never}<>"$work/never"
# Nothing in the timed paths starts a process (no $(...)): the shell's own
# clock, random numbers and globs only.
pause_us() {
  local t
  printf -v t '%d.%06d' $(($1 / 1000000)) $(($1 % 1000000))
  (($1 > 0)) && read -r -t "$t" -u "$never"
  return 0
}
# The time now in microseconds, in $now.
clock() { now=$((10#${EPOCHREALTIME/./})); }
# A random number of microseconds from 0 to $1, in $r.
random_us() { r=$((((RANDOM << 15) | RANDOM) % ($1 + 1))); }

findings=0
finding() { echo "FINDING (seed $seed): $*"; findings=$((findings + 1)); }

start_x 1280x1024
program_window_shown() { xdotool search --onlyvisible --name "^Kalvoret Mental Multiplications$" >/dev/null 2>&1; }
program_window_gone() { ! program_window_shown; }
# The settings window painted: outline, control frame and interior (the
# window stands at (0, 112) on this screen).
settings_look="#969a92 #9b9b9d #c5d6ed "
settings_painted() { pixels_are "$settings_look" 600,135 261,682 100,412; }
# Clicks START from a process of its own, its pid in $clicker: the save
# follows the click by well under a millisecond, so the kills are timed from
# the click's start.
press_start() {
  xdotool mousemove 640 $((112 + 470 + 242)) click 1 &
  clicker=$!
}

# The save's temporaries in $folder, into the array named by $1.
temporaries() {
  local -n into=$1
  # shellcheck disable=SC2034 # set through the reference
  into=("$folder"/.settings.xml.kalvoret-*.tmp)
}
# True once settings.xml is no longer the old file: another inode (the save
# renames a new file over it), or there at all when there was none.
replaced() { # replaced FOLDER
  if [[ -e $1/old-link ]]; then [[ -e $1/settings.xml && ! $1/settings.xml -ef $1/old-link ]]; else [[ -e $1/settings.xml ]]; fi
}

# Also true when the file was rewritten in place (newer than the stamp
# reset_old leaves): a save that does so is what this script looks for.
changed() { replaced "$1" || [[ $1/settings.xml -nt $1/stamp ]]; }

# Puts the case's old file (or none) in place; keeps a hard link to it, so
# `replaced` needs no process to tell whether it has changed.
reset_old() { # reset_old FOLDER
  rm -f "$1/settings.xml" "$1/old-link"
  if [[ -e $work/old-$case ]]; then
    cp "$work/old-$case" "$1/settings.xml"
    ln "$1/settings.xml" "$1/old-link"
  fi
  touch "$1/stamp"
}

launch() { # launch FOLDER: starts the program there, its pid in $pid
  (cd "$1" && exec ./kalvoret 2>/dev/null) &
  pid=$!
}

# Waits for the window of the killed run to leave the screen.
end_run() {
  kill -9 "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  [[ -z ${clicker:-} ]] || wait "$clicker"
  clicker=
  [[ $case != start ]] || wait_until 10 program_window_gone
}

# Learns the case without kills: the time from launch (or from the press of
# START) to the file replaced, in $save_us, and from the temporary's
# appearance to the rename, in $write_us (medians of 3), and what the
# program writes, in $work/new-$case. Leaves a finding when the runs disagree.
learn() {
  local folder=$work/$case times=() writes=() t0 seen i tmps
  for i in 1 2 3; do
    reset_old "$folder"
    if [[ $case == start ]]; then
      launch "$folder"
      wait_until 20 settings_painted || { finding "$case: no settings window"; end_run $pid; return 1; }
      clock
      press_start
    else
      clock
      launch "$folder"
    fi
    t0=$now seen=
    # Polled in steps of 0.2 ms rather than a busy loop, which would take
    # a core from the program it times.
    until changed "$folder"; do
      pause_us 200
      clock
      temporaries tmps
      [[ -n $seen || ${#tmps[@]} -eq 0 ]] || seen=$now
      kill -0 $pid 2>/dev/null || break
      ((now - t0 < 20000000)) || break
    done
    clock
    times+=($((now - t0)))
    writes+=($((now - ${seen:-$now})))
    # The save is whole once the file is replaced; the window shows the run
    # has gone past it.
    wait_until 20 program_window_shown
    end_run $pid
    if ! changed "$folder"; then
      finding "$case: the program saved nothing"
      return 1
    fi
    if ((i == 1)); then
      cp "$folder/settings.xml" "$work/new-$case"
    elif ! cmp -s "$folder/settings.xml" "$work/new-$case"; then
      finding "$case: two uninterrupted runs wrote different files"
    fi
    local left
    temporaries left
    ((${#left[@]} == 0)) || finding "$case: an uninterrupted save left ${left[*]##*/}"
  done
  xmllint --noout "$work/new-$case" 2>/dev/null || finding "$case: the saved file is not well-formed"
  save_us=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)
  write_us=$(printf '%s\n' "${writes[@]}" | sort -n | sed -n 2p)
}

# One run killed; checks what it leaves.
kill_once() { # kill_once KIND
  local folder=$work/$case kind=$1 before t0 r now
  temporaries before
  reset_old "$folder"
  launch "$folder"
  if [[ $case == start ]]; then
    wait_until 20 settings_painted || { finding "$case: no settings window"; end_run $pid; return; }
    press_start
  fi
  case $kind in
    spread) random_us $((save_us * 3 / 2)) && pause_us $r ;;
    near) random_us $((save_us * 30 / 100)) && pause_us $((save_us * 85 / 100 + r)) ;;
    temporary)
      # As soon as a temporary other than the ones already there appears,
      # then within the time the save took to rename it.
      random_us $((write_us * 5 / 4))
      clock
      t0=$now
      local seen='' t tmps
      while [[ -z $seen ]]; do
        temporaries tmps
        for t in "${tmps[@]}"; do [[ " ${before[*]} " == *" $t "* ]] || seen=$t; done
        [[ -z $seen ]] || break
        replaced "$folder" && break
        kill -0 $pid 2>/dev/null || break
        clock
        ((now - t0 < 20000000)) || break
      done
      pause_us $r
      ;;
  esac
  kill -9 $pid 2>/dev/null
  wait $pid 2>/dev/null
  [[ -z ${clicker:-} ]] || wait "$clicker"
  clicker=

  local file=$folder/settings.xml outcome
  if [[ ! -e $file ]]; then
    [[ -e $work/old-$case ]] && outcome=lost || outcome=old
  elif [[ -e $work/old-$case ]] && cmp -s "$file" "$work/old-$case"; then
    outcome=old
  elif cmp -s "$file" "$work/new-$case"; then
    outcome=new
  else
    outcome=other
  fi
  ((count[$outcome]++))
  [[ -z ${VERBOSE:-} ]] || echo "$case kill $n ($kind, $r us): $outcome"
  case $outcome in
    lost) finding "$case kill $n ($kind): settings.xml is gone" ;;
    other) finding "$case kill $n ($kind): settings.xml is neither file: $(head -c 120 "$file" | od -An -c | head -n 3 | tr -s ' ')" ;;
  esac

  local after t stale=() fresh=()
  temporaries after
  for t in "${after[@]}"; do
    if [[ " ${before[*]} " == *" $t "* ]]; then stale+=("$t"); else fresh+=("$t"); fi
  done
  ((${#fresh[@]} == 0)) || ((count[temporary]++))
  ((${#after[@]} <= 1)) || finding "$case kill $n ($kind): ${#after[@]} temporaries: ${after[*]##*/}"
  # A run that got as far as writing has cleaned what an earlier run left.
  # A START run has always passed its start-up, where that cleaning is done.
  if ((${#stale[@]} > 0)) && [[ $case == start || $outcome == new || ${#fresh[@]} -gt 0 ]]; then
    finding "$case kill $n ($kind): the temporary of the killed run before, ${stale[*]##*/}, is still there"
  fi
  [[ $case != start ]] || wait_until 10 program_window_gone
}

# After the kills, one whole run in the same folder: it writes the new file
# and leaves no temporary, whatever the kills left there.
final_run() {
  local folder=$work/$case
  reset_old "$folder"
  launch "$folder"
  if [[ $case == start ]]; then
    wait_until 20 settings_painted && press_start
  fi
  wait_until 20 replaced "$folder"
  wait_until 20 program_window_shown
  end_run $pid
  cmp -s "$folder/settings.xml" "$work/new-$case" || finding "$case: the run after the kills did not write the new file"
  local left
  temporaries left
  ((${#left[@]} == 0)) || finding "$case: the run after the kills left ${left[*]##*/}"
}

# CASES="start empty" runs only those.
read -r -a cases <<<"${CASES:-missing not-well-formed wrong-root empty start}"
printf '<?xml version="1.0" encoding="iso-8859-9"?>\n<Ayarlar language="1"><MentalMultiplication set01="1" set02="3"' >"$work/old-not-well-formed"
printf '<?xml version="1.0"?>\n<Settings language="1"><MentalMultiplication set01="1" set02="3" set03="2" set04="1" set05="10"/></Settings>\n' >"$work/old-wrong-root"
: >"$work/old-empty"
# START on an odd but valid file: a bad question type, CRLF and an extra
# element, so the new file differs from the old one in several places.
printf '<?xml version="1.0" encoding="iso-8859-9"?>\r\n<Ayarlar language="1">\r\n <MentalMultiplication set01="1" set02="9" set03="1" set04="1" set05="5"/>\r\n <Not>\xe7ok</Not>\r\n</Ayarlar>\r\n' >"$work/old-start"

echo "seed $seed, $kills kills"
total=0
kinds=(spread near temporary)
for index in "${!cases[@]}"; do
  case=${cases[$index]}
  share=$(((kills + ${#cases[@]} - 1 - index) / ${#cases[@]}))
  mkdir -p "$work/$case"
  cp "$kalvoret" "$work/$case/"
  learn || continue
  declare -A count=([old]=0 [new]=0 [lost]=0 [other]=0 [temporary]=0)
  for ((n = 1; n <= share; n++)); do
    kill_once "${kinds[n % 3]}"
  done
  final_run
  total=$((total + share))
  printf '%-16s save %6.2f ms after %-6s (temporary to rename %5.2f ms) %4d kills: old %4d, new %4d, temporary left %4d, lost %d, other %d\n' \
    "$case" "$(awk "BEGIN {print $save_us / 1000}")" "$([[ $case == start ]] && echo START || echo launch)" \
    "$(awk "BEGIN {print $write_us / 1000}")" \
    "$share" "${count[old]}" "${count[new]}" "${count[temporary]}" "${count[lost]}" "${count[other]}"
done
echo "$total kills, $findings findings"
exit $((findings > 0 || total < kills))
