#!/usr/bin/env bash
# Runs a benchmark as the program runs beside a screen reader: a session bus
# and the desktop's accessibility bus of its own, Qt's accessibility on in
# every program it starts (tests/reader-bus.sh), and a listener that follows
# the events a reader follows and asks their objects back
# (bench/reader_listener.py). Its REPORT lines' figures are marked "with a
# reader". Ends what it started.
#   bash bench/run-with-reader.sh COMMAND [ARGUMENTS...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/reader-bus.sh"
/usr/bin/python3 "$here/reader_listener.py" &
reader_pids+=($!)
"$@" | sed -E 's/^(REPORT\t)/\1with a reader: /'
exit "${PIPESTATUS[0]}"
