#!/usr/bin/env bash
# Runs a test as a screen reader would have the program: on an X server of
# its own (run-on-xvfb.sh) with the desktop's accessibility bus of its own,
# under a session bus of its own, and Qt's accessibility on from the start
# (reader-bus.sh). Qt tells the program's interfaces' events to a reader only
# while one follows, so the tests of what a reader is told need one there.
# Ends the buses and everything they started, and exits with the test's
# status.
#   run-with-reader.sh WxH TEST [ARGUMENTS...]
set -uo pipefail
source "$(dirname "$0")/reader-bus.sh"
bash "$(dirname "$0")/run-on-xvfb.sh" "$@"
