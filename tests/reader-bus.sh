# Sourced by the scripts that run something as a screen reader would have the
# program (tests/run-with-reader.sh, bench/run-with-reader.sh), first thing:
# re-runs the script under a session bus of its own (dbus-run-session), then
# starts the desktop's accessibility bus on it and waits for it. The bus goes
# with the script, and with it the daemon it started. Sets `reader_pids`,
# which the script's own EXIT trap ends.
if [[ -z ${KALVORET_READER_SESSION:-} ]]; then
  export KALVORET_READER_SESSION=1
  exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v "Failed to set fd limit" >&2)
fi
# In a process group of its own, so it goes with the daemon it starts.
setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
reader_launcher=$!
reader_pids=()
trap 'kill "${reader_pids[@]}" 2>/dev/null; kill -- -$reader_launcher 2>/dev/null; wait 2>/dev/null' EXIT
reader_bus_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true
}
for _ in $(seq 400); do
  reader_bus_up && break
  sleep 0.05
done
if ! reader_bus_up; then
  echo "the accessibility bus did not start" >&2
  exit 1
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
