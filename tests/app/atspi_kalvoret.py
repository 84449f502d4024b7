#!/usr/bin/python3
# The real executable played through the desktop's accessibility tree
# (AT-SPI), as a screen reader or a GUI test drives it: START by its action,
# every operand read from the tree, the products typed with keys and each
# answer read back, FINISH and the box answered by their actions, the score
# and every verdict read from the results, and the newest stage's row from the
# records. Runs under dbus-run-session (a session bus of its own) with an X
# server and the accessibility bus of its own; everything it starts is ended
# when it ends, however it ends.
# Usage: dbus-run-session -- python3 atspi_kalvoret.py KALVORET

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

kalvoret = os.path.abspath(sys.argv[1])
failures = 0
started = []  # processes started here, each the head of its own group
work = tempfile.mkdtemp(prefix="kalvoret-atspi-")


def started_at(pid):
    """The process's start time (from /proc), or None once it is gone: a pid
    is ours only while it names the process that was ours."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[19]
    except (OSError, IndexError):
        return None


def descendants(pid):
    """Every process below `pid` now, from /proc, with its start time."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                ppid = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(ppid, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append((child, started_at(child)))
            todo.append(child)
    return found


def cleanup():
    # Every process started here and whatever it started (the accessibility
    # bus's daemon, the registry), then the throwaway folder. Asked to end
    # first, so Xvfb removes its lock and socket; what is left is killed.
    victims = []
    for process in started:
        victims += [(process.pid, started_at(process.pid))] + descendants(process.pid)

    def signal_all(number):
        for pid, start in victims:
            if start is None or started_at(pid) != start:
                continue
            try:
                os.kill(pid, number)
            except ProcessLookupError:
                pass

    signal_all(signal.SIGTERM)
    deadline = time.monotonic() + 10
    for process in started:
        try:
            process.wait(timeout=max(deadline - time.monotonic(), 0.1))
        except subprocess.TimeoutExpired:
            pass
    signal_all(signal.SIGKILL)
    for process in started:
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
    shutil.rmtree(work, ignore_errors=True)


def on_signal(number, _frame):
    cleanup()
    sys.exit(128 + number)


signal.signal(signal.SIGTERM, on_signal)
signal.signal(signal.SIGINT, on_signal)


def start(args, **kwargs):
    process = subprocess.Popen(args, start_new_session=True, **kwargs)
    started.append(process)
    return process


def passed(what):
    print(f"PASS: {what}", flush=True)


def fail(what):
    global failures
    failures += 1
    print(f"FAIL: {what}", flush=True)


def check(what, actual, expected):
    if actual == expected:
        passed(what)
    else:
        fail(f"{what}: got {actual!r}, expected {expected!r}")


def wait_for(what, probe, seconds=60):
    """Polls `probe` until it gives something true; every wait is one of
    these, for the thing awaited, never a sleep. A dead object on the way (a
    window closing) counts as not yet."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = probe()
            if value:
                return value
        except Exception:  # noqa: BLE001 - objects of a closing window fail
            pass
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out waiting for {what}")
        time.sleep(0.05)


def children(node, limit=400):
    # A table of thousands of rows is not walked whole.
    return [node.getChildAtIndex(i) for i in range(min(node.childCount, limit))]


def find(root, role, name=None, showing=True):
    """The first object below `root` of `role` (and `name`), breadth first."""
    todo = [root]
    while todo:
        node = todo.pop(0)
        for child in children(node):
            if child is None:
                continue
            if (child.getRole() == role and (name is None or child.name == name)
                    and (not showing or child.getState().contains(pyatspi.STATE_SHOWING))):
                return child
            todo.append(child)
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            return action.doAction(i)
    raise RuntimeError(f"{node.name} has no Press action")


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def selected_items(listing):
    return [item for item in children(listing) if item.getState().contains(pyatspi.STATE_SELECTED)]


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.name == "kalvoret":
            return app
    return None


def frame(app, name):
    return find(app, pyatspi.ROLE_FRAME, name)


def main():
    # An X server, then the accessibility bus on this session's bus.
    display_read, display_write = os.pipe()
    start(["Xvfb", "-noreset", "-displayfd", str(display_write), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
          pass_fds=[display_write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(display_write)
    with os.fdopen(display_read) as display_file:
        os.environ["DISPLAY"] = ":" + display_file.readline().strip()
    start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], stdout=subprocess.DEVNULL,
          stderr=subprocess.DEVNULL)
    # Asked whether the name has an owner: a call to the bus itself would
    # start a second one through the session bus's activation.
    wait_for("the accessibility bus", lambda: "true" in subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
         "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"], capture_output=True, text=True).stdout)

    # Right to left, 3 x 3, stacked, clock shown, 3 seconds of concentration;
    # settings and history in the throwaway folder.
    shutil.copy(kalvoret, work)
    with open(os.path.join(work, "settings.xml"), "w", encoding="latin-1") as settings:
        settings.write('<?xml version="1.0" encoding="iso-8859-9"?>\n<Ayarlar language="1">'
                       '<MentalMultiplication set01="0" set02="0" set03="1" set04="0" set05="3"/></Ayarlar>\n')
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
                       XDG_DATA_HOME=os.path.join(work, "data"), XDG_CACHE_HOME=os.path.join(work, "cache"),
                       XDG_CONFIG_HOME=os.path.join(work, "config"))
    process = start(["./kalvoret"], cwd=work, env=environment)

    app = wait_for("the program in the tree", program)
    settings = wait_for("the settings window", lambda: frame(app, "Kalvoret Mental Multiplications"))
    passed("the settings window is a frame named by its title")
    question_type = wait_for("the question type's list", lambda: find(settings, pyatspi.ROLE_COMBO_BOX, "3 x 3"))
    labels = [target.name for relation in question_type.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
    check("the question type's list is labelled by its caption", labels, ["Question type :"])
    stacked = find(settings, pyatspi.ROLE_RADIO_BUTTON, "Operands stacked")
    check("the stacked format is a checked choice", bool(stacked and stacked.getState().contains(pyatspi.STATE_CHECKED)),
          True)
    check("RECORDS is a link", bool(find(settings, pyatspi.ROLE_LINK, "RECORDS")), True)

    # START by its action; the stage's questions are read from its list.
    press(wait_for("START", lambda: find(settings, pyatspi.ROLE_PUSH_BUTTON, "START")))
    stage = wait_for("the stage window", lambda: frame(app, "Competition stage"))
    passed("START's action opened the stage")
    questions = wait_for("the question list", lambda: find(stage, pyatspi.ROLE_LIST, "Questions"))
    items = wait_for("ten questions", lambda: len(children(questions)) == 10 and children(questions))
    operands = []
    for number, item in enumerate(items, 1):
        found = re.fullmatch(rf"Question {number}: (\d+) x (\d+), no answer", item.name)
        if not found:
            fail(f"question {number} reads {item.name!r}")
            return
        operands.append((int(found[1]), int(found[2])))
    passed("every operand read from the question list")
    current = wait_for("question 1 current", lambda: selected_items(questions))
    check("question 1 selected", [item.name for item in current], [items[0].name])
    countdown = find(stage, pyatspi.ROLE_LABEL, showing=False)
    check("the countdown is a label", bool(countdown), True)
    answer = wait_for("the answer grid", lambda: find(stage, pyatspi.ROLE_TEXT))
    # Keys count once the countdown has gone and the stage clock runs.
    wait_for("the countdown's end", lambda: not any(
        label.description == "Concentration countdown" and label.getState().contains(pyatspi.STATE_SHOWING)
        for label in children(stage)))

    # Each product typed with keys, units first (right to left), and read back.
    for number, (multiplicand, multiplier) in enumerate(operands, 1):
        product = str(multiplicand * multiplier)
        wait_for(f"the answer grid on question {number}",
                 lambda: answer.name == f"Answer to question {number}: {multiplicand} x {multiplier}")
        for digit in reversed(product):
            key(digit)
        try:
            wait_for(f"answer {number} in the tree", lambda: text_of(answer).strip() == product, 20)
            wait_for(f"answer {number} in the list", lambda: items[number - 1].name.endswith(f", answer {product}"), 20)
            passed(f"answer {number} read back: {product}")
        except TimeoutError as error:
            fail(f"{error}: the grid reads {text_of(answer)!r}, the list {items[number - 1].name!r}")
        if number < len(operands):
            key("KP_Add")
    check("the last question selected", [item.name for item in selected_items(questions)], [items[-1].name])

    # FINISH by its action, the box answered Yes by its action; the box
    # answers No by itself after 5 seconds, so a box missed is asked again.
    finish = find(stage, pyatspi.ROLE_PUSH_BUTTON, "FINISH")
    results = None
    for attempt in range(3):
        press(finish)
        box = wait_for("the box", lambda: find(app, pyatspi.ROLE_ALERT, "KALVORET"))
        question = find(box, pyatspi.ROLE_LABEL, "Do you want to finish this stage?")
        check("the box asks its question", bool(question), True)
        check("the box says when it answers by itself", bool(re.fullmatch(
            r"Answers No by itself in [1-5] seconds?", box.description)), True)
        press(find(box, pyatspi.ROLE_PUSH_BUTTON, "Yes"))
        try:
            results = wait_for("the results", lambda: frame(app, "Results"), 20)
            break
        except TimeoutError:
            fail(f"no results after Yes (attempt {attempt + 1})")
    if not results:
        return
    passed("FINISH and Yes by their actions opened the results")

    score = wait_for("the score table", lambda: find(results, pyatspi.ROLE_PANEL, "Score"))
    figures = [label.name for label in children(score)]
    check("the score table's labels", [re.sub(r"\d+(\.\d+)?", "N", name) for name in figures],
          ["SCORE N", "Maximum Time (sec.) : N", "Used Time (sec.) : N"])
    score_text = figures[0].split()[1] if figures else ""
    check("ten right score above ten", float(score_text or 0) > 10, True)
    review = find(results, pyatspi.ROLE_LIST, "Review")
    verdicts = [(item.name.rsplit(", ", 1)[-1], item.getState().contains(pyatspi.STATE_CHECKED))
                for item in children(review)]
    check("every verdict right and ticked", verdicts, [("right", True)] * 10)
    for number, ((multiplicand, multiplier), item) in enumerate(zip(operands, children(review)), 1):
        product = multiplicand * multiplier
        check(f"review {number}", item.name,
              f"Question {number}: {multiplicand} x {multiplier} = {product}, answer {product}, right")

    # Back to the settings, and the records of the type by RECORDS' action.
    press(find(results, pyatspi.ROLE_PUSH_BUTTON, "FINISH"))
    wait_for("the results gone", lambda: not frame(app, "Results"))
    press(wait_for("RECORDS", lambda: find(settings, pyatspi.ROLE_LINK, "RECORDS")))
    records = wait_for("the records", lambda: frame(app, "Records"))
    stages = wait_for("the stage list", lambda: find(records, pyatspi.ROLE_TABLE, "Stages of this type, newest first"))
    table = stages.queryTable()
    newest = [table.getAccessibleAt(0, column).name for column in range(table.nColumns)]
    check("the newest stage's score and right answers", newest[1:3], [score_text, "10"])
    check("the newest stage's row is selected", table.isRowSelected(0), True)

    # FINISH, then the close item of the control strip ends the program.
    press(find(records, pyatspi.ROLE_PUSH_BUTTON, "FINISH"))
    wait_for("the records gone", lambda: not frame(app, "Records"))
    press(find(settings, pyatspi.ROLE_PUSH_BUTTON, "Close"))
    try:
        process.wait(timeout=30)
        passed("the close item's action ended the program")
    except subprocess.TimeoutExpired:
        fail("the program still runs after the close item's action")


try:
    main()
except Exception as error:  # noqa: BLE001 - any failure is reported as one
    fail(f"{type(error).__name__}: {error}")
finally:
    cleanup()
print(f"{failures} failed")
sys.exit(1 if failures else 0)
