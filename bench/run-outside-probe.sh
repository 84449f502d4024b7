#!/usr/bin/env bash
# The program timed from outside, as a user feels it, on an Xvfb server of
# its own (bench/outside_probe.cpp reads the damage the server sees):
# - start-up: exec to the first damage of its window, and the peak memory
#   (VmHWM) then, beside a bare window painting a 1280 x 800 picture and a
#   QLineEdit window (bench/outside_floor.cpp). A usual start, with the first
#   screen an earlier start kept (made by one start before the rounds); and,
#   for comparison, a first start, with none kept;
# - keystroke: a digit typed in a started stage (N = 10 stacked) to the last
#   damage before 5 ms of quiet, and the pixels damaged, beside a digit typed
#   in the QLineEdit window.
# Rounds alternate the order of the programs; figures are medians of all
# rounds. Each round starts the three programs STARTUPS_PER_ROUND times
# (default 8, in turning order): a start takes a few tens of milliseconds,
# and a median of 15 starts moved by 2 ms between two copies of the same
# program. Prints REPORT lines (bench/ReportLine.h) for bench/report.sh.
#   bash bench/run-outside-probe.sh [BUILD_DIR] [ROUNDS] [KEYS_PER_ROUND]
# KALVORET=PATH times another build of the program against the same floors.
set -euo pipefail
build=${1:-build}
rounds=${2:-15}
keys=${3:-10}
startups=${STARTUPS_PER_ROUND:-8}
probe=$build/bench/outside_probe
floor=$build/bench/outside_floor
if [[ ! -x $probe ]]; then
  echo "no $probe: it is built only where libx11-dev, libxtst-dev and libxdamage-dev are installed" >&2
  exit 1
fi

work=$(mktemp -d)
fifo=$work/display
# -noreset: otherwise the server resets whenever its last client leaves.
Xvfb -noreset -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xpid=$!
running=()
cleanup() {
  for pid in "${running[@]}"; do kill "$pid" 2>/dev/null || true; done
  kill "$xpid"
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -s $fifo ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$fifo") QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The program's cache folder (its kept first screen) of this run's own.
export XDG_CACHE_HOME=$work/cache
kept=$XDG_CACHE_HOME/kalvoret/first-screen

# The program keeps settings.xml beside itself: a copy of its own, set for a
# stage of N = 10, stacked, entered from the right, no clock shown, 3 seconds
# of concentration.
cp "${KALVORET:-$build/src/app/kalvoret}" "$work/kalvoret"
program=$work/kalvoret
printf '<?xml version="1.0" encoding="iso-8859-9"?>\n<Ayarlar language="1">\n <MentalMultiplication set01="0" set02="7" set03="1" set04="0" set05="3"/>\n</Ayarlar>\n' \
  >"$work/settings.xml"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# Waits (up to 20 s) for a shown window of the process and prints its id.
window_of() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1) && [[ -n $id ]] && {
      echo "$id"
      return 0
    }
    sleep 0.1
  done
  return 1
}
end() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  running=()
}

startup_program=$work/startup-program startup_picture=$work/startup-picture startup_lineedit=$work/startup-lineedit
startup_first=$work/startup-first
keys_stage=$work/keys-stage keys_lineedit=$work/keys-lineedit
: >"$startup_program" && : >"$startup_picture" && : >"$startup_lineedit" && : >"$startup_first"
: >"$keys_stage" && : >"$keys_lineedit"

# A user's earlier start, which keeps the first screen for the next.
"$program" 2>/dev/null &
pid=$!
running=("$pid")
window_of "$pid" >/dev/null
for _ in $(seq 100); do [[ -s $kept ]] && break; sleep 0.1; done
end "$pid"
if [[ ! -s $kept ]]; then
  echo "the program kept no first screen in $kept" >&2
  exit 1
fi

startup_run() {
  case $1 in
    program) "$probe" startup "$program" >>"$startup_program" ;;
    picture) "$probe" startup "$floor" picture >>"$startup_picture" ;;
    lineedit) "$probe" startup "$floor" lineedit >>"$startup_lineedit" ;;
    first)
      # No first screen kept: a cache folder of its own, emptied each time.
      rm -rf "$work/cache-first"
      XDG_CACHE_HOME=$work/cache-first "$probe" startup "$program" >>"$startup_first"
      ;;
  esac
}

keys_run() {
  local pid id
  if [[ $1 == stage ]]; then
    "$program" 2>/dev/null &
    pid=$!
    running=("$pid")
    window_of "$pid" >/dev/null
    sleep 0.5
    # START: the 1280 x 800 window stands at (0, 112); START at (640, 712) in it.
    xdotool mousemove 640 $((112 + 470 + 242)) click 1
    # The 3 seconds of concentration, and the stage's first question shown.
    sleep 4
    "$probe" keys "$keys" 5 >>"$keys_stage"
  else
    "$floor" lineedit 2>/dev/null &
    pid=$!
    running=("$pid")
    id=$(window_of "$pid")
    xdotool windowfocus --sync "$id"
    sleep 0.5
    "$probe" keys "$keys" 5 >>"$keys_lineedit"
  fi
  end "$pid"
}

orders=("program picture lineedit first" "picture lineedit first program" "lineedit first program picture"
  "first program picture lineedit")
for i in $(seq "$rounds"); do
  for j in $(seq "$startups"); do
    for what in ${orders[$(((i + j) % 4))]}; do startup_run "$what"; done
  done
  if ((i % 2)); then keys_run stage; keys_run lineedit; else keys_run lineedit; keys_run stage; fi
done

# Lines are "ms kB" (start-up) and "ms pixels" (keys).
col() { cut -d' ' -f"$1" "$2" | median; }
sp=$(col 1 "$startup_program") sb=$(col 1 "$startup_picture") sl=$(col 1 "$startup_lineedit")
mp=$(col 2 "$startup_program") mb=$(col 2 "$startup_picture")
sf=$(col 1 "$startup_first") mf=$(col 2 "$startup_first")
ks=$(col 1 "$keys_stage") kl=$(col 1 "$keys_lineedit")
ps=$(col 2 "$keys_stage") pl=$(col 2 "$keys_lineedit")
n_startup=$(wc -l <"$startup_program") n_keys=$(wc -l <"$keys_stage")
echo "start-up to first damage, median of $n_startup: program $sp ms, bare picture window $sb ms, QLineEdit window $sl ms"
echo "peak memory at first damage (VmHWM), median of $n_startup: program $mp kB, bare picture window $mb kB"
echo "a first start (no first screen kept), median of $n_startup: $sf ms, $mf kB:" \
  "$(awk "BEGIN {printf \"%.2fx and %.2fx\", $sf / $sb, $mf / $mb}") the bare picture window"
echo "digit key to last damage, median of $n_keys: stage $ks ms ($ps pixels), QLineEdit $kl ms ($pl pixels)"
awk -v sp="$sp" -v sb="$sb" -v mp="$mp" -v mb="$mb" -v ks="$ks" -v kl="$kl" -v ps="$ps" -v pl="$pl" \
  -v ns="$n_startup" -v nk="$n_keys" 'BEGIN {
  printf "REPORT\tfrom outside: start-up to first damage, program / bare window (%.1f / %.1f ms, median of %d)\t%.2f\tx\t1.1\t<=\n", sp, sb, ns, sp / sb
  printf "REPORT\tfrom outside: peak memory at first damage, program / bare window (%.1f / %.1f MB)\t%.2f\tx\t1.2\t<=\n", mp / 1024, mb / 1024, mp / mb
  printf "REPORT\tfrom outside: digit key to last damage, stage / QLineEdit (%.2f / %.2f ms, median of %d)\t%.2f\tx\t1.1\t<=\n", ks, kl, nk, ks / kl
  printf "REPORT\tfrom outside: pixels damaged by a digit key, stage / QLineEdit (%d / %d)\t%.2f\tx\t2\t<=\n", ps, pl, ps / pl
}'
