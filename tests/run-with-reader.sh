#!/usr/bin/env bash
# Runs a test as a screen reader would have the program: on an X server of
# its own (run-on-xvfb.sh) with the desktop's accessibility bus of its own,
# under a session bus of its own, and Qt's accessibility on from the start.
# Qt tells the program's interfaces' events to a reader only while one
# follows, so the tests of what a reader is told need one there. Ends the
# bus and everything it started, and exits with the test's status.
#   run-with-reader.sh WxH TEST [ARGUMENTS...]
set -uo pipefail
if [[ -z ${KALVORET_READER_SESSION:-} ]]; then
  export KALVORET_READER_SESSION=1
  exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v "Failed to set fd limit" >&2)
fi
# The bus in a process group of its own, so it goes with the daemon it starts.
setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
trap 'kill -- -$launcher 2>/dev/null; wait $launcher 2>/dev/null' EXIT
bus_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true
}
for _ in $(seq 400); do
  bus_up && break
  sleep 0.05
done
if ! bus_up; then
  echo "the accessibility bus did not start" >&2
  exit 1
fi
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 bash "$(dirname "$0")/run-on-xvfb.sh" "$@"
