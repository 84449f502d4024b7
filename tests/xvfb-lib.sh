# Shared by the scripts that drive the real executable under Xvfb; sourced
# after they set x_pixels (the pixel reader). Gives a throwaway folder $work,
# PASS/FAIL lines counted in $failures, waits that poll for what they await,
# and X servers that end with the script.

work=$(mktemp -d)
# A stage the program plays to its results goes into the history in there,
# never into the user's. Its runtime folder is in there too (without one Qt
# makes /tmp/runtime-USER and leaves it).
export XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
pids=()
# True when process $1 has ended (a zombie not yet reaped counts as ended).
gone() { [[ ! -e /proc/$1 ]] || grep -q '^[0-9]* (.*) Z' "/proc/$1/stat" 2>/dev/null; }
# Ends the processes started, and waits for them before the folder goes: a
# program still ending could write into it after it was removed.
cleanup() {
  local pid
  kill "${pids[@]}" 2>/dev/null
  for pid in "${pids[@]}"; do
    # Killed outright only while it is still this script's own child.
    wait_until 10 gone "$pid" || [[ $(ps -o ppid= -p "$pid" | tr -d ' ') != "$$" ]] || kill -KILL "$pid"
  done
  wait "${pids[@]}" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { # check NAME ACTUAL EXPECTED
  if [[ "$2" == "$3" ]]; then echo "PASS: $1"; else fail "$1: got '$2', expected '$3'"; fi
}

# Runs the command until it succeeds or SECONDS seconds have passed; every
# wait of these scripts is one of these, for the thing awaited, never a sleep.
# Usage: wait_until SECONDS COMMAND [ARGUMENTS...]
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS <= deadline)) || return 1
    sleep 0.05
  done
}

pixels_are() { # pixels_are "EXPECTED COLOURS " X,Y ...
  local expected=$1
  shift
  [[ "$("$x_pixels" "$@" | tr '\n' ' ')" == "$expected" ]]
}

# Starts an X server of WxH and sets DISPLAY to it. -noreset: without it the
# server resets whenever its last client leaves (each xdotool call is a
# client), and a program connecting during the reset fails to start.
start_x() {
  local display_file=$work/display-$1
  Xvfb -noreset -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  pids+=($!)
  wait_until 10 test -s "$display_file"
  export DISPLAY=:$(head -n1 "$display_file")
}

# The script's last line and exit status.
finish() {
  echo "$failures failed"
  exit $((failures > 0))
}
