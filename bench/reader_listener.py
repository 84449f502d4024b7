#!/usr/bin/python3
# A stand-in for a screen reader, for the benchmarks run with one
# (bench/run-with-reader.sh): listens to the events a reader follows (focus,
# states, text and caret, names, selection, windows) and, as a reader does,
# asks each event's object its name and role back, until it is ended.

import pyatspi

EVENTS = ["focus:", "window:activate", "object:state-changed", "object:text-changed", "object:text-caret-moved",
          "object:property-change", "object:selection-changed", "object:children-changed"]


def heard(event):
    try:
        event.source.name
        event.source.getRole()
    except Exception:  # noqa: BLE001 - objects of a closing window
        pass


pyatspi.Registry.registerEventListener(heard, *EVENTS)
pyatspi.Registry.start()
