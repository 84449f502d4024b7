#!/usr/bin/env bash
# Runs a test on an X server of its own: Xvfb with one screen of WxH pixels,
# through Qt's xcb platform. Exits with the test's status.
#   run-on-xvfb.sh WxH TEST [ARGUMENTS...]
set -uo pipefail
size=$1
shift
display_file=$(mktemp)
# -noreset: without it the server resets whenever its last client leaves, and
# a client that connects during the reset fails with "could not connect".
Xvfb -noreset -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 200); do
  [[ -s $display_file ]] && break
  kill -0 $xvfb 2>/dev/null || break
  sleep 0.05
done
if [[ ! -s $display_file ]]; then
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=:$(head -n1 "$display_file") QT_QPA_PLATFORM=xcb
"$@"
