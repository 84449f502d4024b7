#!/usr/bin/env bash
# The program timed from outside, as a user feels it, on an Xvfb server of
# its own at 1280 x 800 (bench/outside_probe.cpp reads the damage the server
# sees), each figure beside its floor in the same rounds
# (bench/outside_floor.cpp):
# - first pixels: exec to the first damage of a window, beside a bare window
#   painting a 1280 x 800 picture;
# - the first Return that works: Return sent every 5 ms from the exec until
#   START's stage window maps; exec to that map and to the stage window's
#   first damage, beside the bare window whose Return shows a second window;
# - settled memory: the peak resident memory (VmHWM) 1 s after the first
#   damage, beside the bare window;
# each for a usual start (settings.xml and the cache as earlier starts left
# them) and for a first start (no settings.xml, an empty cache folder);
# - a digit key: typed in a started stage, N = 10 stacked and N = 8 on one
#   line (entered from the right, clock hidden), to the last damage before
#   5 ms of quiet, and the pixels damaged, beside a digit typed in a window
#   holding one QLineEdit.
# Rounds turn the programs' order. Every round starts each program
# STARTUPS_PER_ROUND times (default 4) for first pixels and for the Return,
# once for settled memory, and, in the first KEY_ROUNDS rounds (default 4),
# types KEYS_PER_ROUND keys in each stage and in the QLineEdit. Figures are
# medians over all rounds, judged as ratios to their floor's median; the
# 90th percentiles are given beside them. Prints REPORT lines
# (bench/ReportLine.h) for bench/report.sh.
#   bash bench/run-outside-probe.sh [BUILD_DIR] [ROUNDS] [KEYS_PER_ROUND]
# KALVORET=PATH times another build of the program against the same floors.
set -euo pipefail
build=${1:-build}
rounds=${2:-10}
keys=${3:-10}
startups=${STARTUPS_PER_ROUND:-4}
key_rounds=${KEY_ROUNDS:-4}
probe=$build/bench/outside_probe
floor=$build/bench/outside_floor
if [[ ! -x $probe ]]; then
  echo "no $probe: it is built only where libx11-dev, libxtst-dev and libxdamage-dev are installed" >&2
  exit 1
fi
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

work=$(mktemp -d)
fifo=$work/display
# -noreset: otherwise the server resets whenever its last client leaves.
Xvfb -noreset -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xpid=$!
running=()
cleanup() {
  for pid in "${running[@]}"; do kill "$pid" 2>/dev/null || true; done
  kill "$xpid"
  wait "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -s $fifo ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$fifo") QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The history and the configuration folder of this run's own.
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
# The pointer off the program's controls (no hover look on START).
xdotool mousemove 0 0

# The program keeps settings.xml beside itself: a copy of its own in a
# folder for each kind of start, linked, not copied again.
cp "${KALVORET:-$build/src/app/kalvoret}" "$work/kalvoret"
for folder in usual first keys10 keys8; do
  mkdir "$work/$folder"
  ln "$work/kalvoret" "$work/$folder/kalvoret"
done
# set01 0: entered from the right; set02: N - 3; set03: 1 stacked, 2 on one
# line; set04 1: no clock shown (0 shows it); set05: 3 s of concentration.
settings() {
  printf '<?xml version="1.0" encoding="iso-8859-9"?>\n<Ayarlar language="1">\n <MentalMultiplication set01="0" set02="%s" set03="%s" set04="1" set05="3"/>\n</Ayarlar>\n' "$1" "$2"
}
settings 7 1 >"$work/usual/settings.xml"
settings 7 1 >"$work/keys10/settings.xml"
settings 5 2 >"$work/keys8/settings.xml"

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

# A user's earlier starts: one that started a stage (START saves settings.xml
# as the program writes it) and one after it, each leaving what a start
# leaves in the cache.
XDG_CACHE_HOME=$work/cache "$probe" return "$work/usual/kalvoret" >/dev/null
XDG_CACHE_HOME=$work/cache "$probe" startup --settle "$work/usual/kalvoret" >/dev/null

results=$work/results
mkdir "$results"
# timed KIND: one start of that kind, its line appended to results/KIND.
timed() {
  local out=$results/$1
  case $1 in
    first-pixels) XDG_CACHE_HOME=$work/cache "$probe" startup "$work/usual/kalvoret" >>"$out" ;;
    first-pixels-first) first_start "$probe" startup "$work/first/kalvoret" >>"$out" ;;
    first-pixels-floor) "$probe" startup "$floor" picture >>"$out" ;;
    return) XDG_CACHE_HOME=$work/cache "$probe" return "$work/usual/kalvoret" >>"$out" ;;
    return-first) first_start "$probe" return "$work/first/kalvoret" >>"$out" ;;
    return-floor) "$probe" return "$floor" return >>"$out" ;;
    memory) XDG_CACHE_HOME=$work/cache "$probe" startup --settle "$work/usual/kalvoret" >>"$out" ;;
    memory-first) first_start "$probe" startup --settle "$work/first/kalvoret" >>"$out" ;;
    memory-floor) "$probe" startup --settle "$floor" picture >>"$out" ;;
  esac
}
# A first start: nothing an earlier start left.
first_start() {
  rm -rf "$work/first/settings.xml" "$work/cache-first"
  XDG_CACHE_HOME=$work/cache-first "$@"
}

# keys_run stage10|stage8|lineedit: KEYS_PER_ROUND digits typed.
keys_run() {
  local pid id
  if [[ $1 == lineedit ]]; then
    "$floor" lineedit 2>/dev/null &
    pid=$!
    running=("$pid")
    id=$(window_of "$pid")
    xdotool windowfocus --sync "$id"
    sleep 0.5
  else
    XDG_CACHE_HOME=$work/cache "$work/keys${1#stage}/kalvoret" 2>/dev/null &
    pid=$!
    running=("$pid")
    window_of "$pid" >/dev/null
    sleep 0.5
    # START, then the 3 seconds of concentration, and the first question shown.
    xdotool key Return
    sleep 4
  fi
  "$probe" keys "$keys" 5 >>"$results/keys-$1"
  end "$pid"
}

starts=(first-pixels first-pixels-first first-pixels-floor return return-first return-floor)
memories=(memory memory-first memory-floor)
typed=(stage10 stage8 lineedit)
# turned LIST N: the list's items from item N on, round.
turned() {
  local -n list=$1
  local n=${#list[@]}
  for k in $(seq 0 $((n - 1))); do echo "${list[$(((k + $2) % n))]}"; done
}
for i in $(seq "$rounds"); do
  for j in $(seq "$startups"); do
    for what in $(turned starts $((i + j))); do timed "$what"; done
  done
  for what in $(turned memories "$i"); do timed "$what"; done
  if ((i <= key_rounds)); then
    for what in $(turned typed "$i"); do keys_run "$what"; done
  fi
done

# stats FILE COLUMN: "median p90 count" of that column.
stats() {
  cut -d' ' -f"$2" "$1" | sort -n | awk '{a[NR] = $1} END {
    p = int(0.9 * NR); if (p < 0.9 * NR) ++p
    print a[int((NR + 1) / 2)], a[p], NR }'
}
# judged FIGURE UNIT TARGET OURS_FILE FLOOR_FILE COLUMN [SCALE]: a REPORT line
# of the ratio of the medians, the medians, 90th percentiles and counts beside.
judged() {
  local ours floor
  ours=$(stats "$results/$4" "$6") floor=$(stats "$results/$5" "$6")
  awk -v figure="$1" -v unit="$2" -v target="$3" -v ours="$ours" -v floor="$floor" -v scale="${7:-1}" 'BEGIN {
    split(ours, o, " "); split(floor, f, " ")
    v = unit == "pixels" ? "%d" : unit == "ms" && o[1] < 10 ? "%.2f" : "%.1f"
    printf "REPORT\t%s\t%.2f\tx\t%s\t<=\t" v " / " v " %s, p90 " v " / " v " (%.2fx), of %d / %d\n", figure, o[1] / f[1],
      target, o[1] / scale, f[1] / scale, unit, o[2] / scale, f[2] / scale, o[2] / f[2], o[3], f[3]
  }'
}

echo "measured: the program (N = 10 stacked, from the right, no clock, 3 s of concentration) on Xvfb at 1280 x 800;" \
  "$rounds rounds, $startups starts of each kind a round, keys in $key_rounds of them;" \
  "machine load $load_before at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end"
# Every line the runs wrote, as medians and 90th percentiles: start-ups "ms kB",
# Returns "ms-to-map ms-to-pixels", keys "ms pixels".
for file in "$results"/*; do
  echo "$(basename "$file"): $(stats "$file" 1 | awk '{print "median " $1 ", p90 " $2}') and" \
    "$(stats "$file" 2 | awk '{print "median " $1 ", p90 " $2 ", of " $3}')"
done
judged "from outside: first pixels, a usual start / bare window" ms 1.1 first-pixels first-pixels-floor 1
judged "from outside: first pixels, a first start / bare window" ms 1.2 first-pixels-first first-pixels-floor 1
judged "from outside: first Return that works, to the stage window mapped, a usual start / bare window's second window" \
  ms 1.1 return return-floor 1
judged "from outside: first Return that works, to the stage window's first pixels, a usual start / the same" \
  ms 1.1 return return-floor 2
judged "from outside: first Return that works, to the stage window mapped, a first start / bare window's second window" \
  ms 1.1 return-first return-floor 1
judged "from outside: first Return that works, to the stage window's first pixels, a first start / the same" \
  ms 1.1 return-first return-floor 2
judged "from outside: peak memory 1 s after the first pixels, a usual start / bare window" MB 1.2 memory memory-floor 2 1024
judged "from outside: peak memory 1 s after the first pixels, a first start / bare window" MB 1.2 memory-first \
  memory-floor 2 1024
if ((key_rounds > 0)); then
  judged "from outside: a digit key to the last damage, N = 10 stacked / QLineEdit" ms 1.1 keys-stage10 keys-lineedit 1
  judged "from outside: a digit key to the last damage, N = 8 on one line / QLineEdit" ms 1.1 keys-stage8 keys-lineedit 1
  judged "from outside: pixels damaged by a digit key, N = 10 stacked / QLineEdit" pixels 2 keys-stage10 keys-lineedit 2
fi
