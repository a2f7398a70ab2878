#!/usr/bin/env python3
"""Reads the program's views as a screen reader does, through AT-SPI (pyatspi, what Orca
is built on): finds the window, presses its buttons by their accessible actions, walks to
the canvas and checks the figures it tells against `kesto5 report`.

    accessibility_e2e.py KESTO5 PID
"""
import json
import subprocess
import sys

import pyatspi
from gi.repository import GLib

import atspi_wait

KESTO5, PID = sys.argv[1], int(sys.argv[2])
MAIN_TITLE = "Corvessa 'Kesto 5' Lottery Analyzer"
checks = 0


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def passed(message):
    global checks
    checks += 1
    print("ok: " + message)


def await_value(probe, what, seconds=15):
    return atspi_wait.await_value(probe, what, fail, seconds, interval=0.1)


def nodes(node):
    """The node and everything below it, breadth first."""
    queue = [node]
    while queue:
        n = queue.pop(0)
        yield n
        for i in range(n.childCount):
            child = n.getChildAtIndex(i)
            if child is not None:
                queue.append(child)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == PID:
            return app
    return None


def frame(title):
    app = application()
    if app is None:
        return None
    for n in nodes(app):
        if n.getRole() == pyatspi.ROLE_FRAME and n.name == title:
            return n
    return None


def press(title, button):
    # Looked for until found: the page of a view just opened reaches the bus a moment
    # after the click that opened it.
    def probe():
        f = frame(title)
        for n in nodes(f) if f is not None else []:
            if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == button and n.getState().contains(pyatspi.STATE_SHOWING):
                return n
        return None
    await_value(probe, 'no button "%s" in "%s"' % (button, title)).queryAction().doAction(0)


def canvas_lines(title, wanted):
    """The lines the canvas of the view `title` tells, once they hold `wanted`."""
    def probe():
        f = frame(title)
        for n in nodes(f) if f is not None else []:
            if n.name == title and n.getRole() != pyatspi.ROLE_FRAME and n.description:
                lines = n.description.split("\n")
                if wanted in lines:
                    return lines
        return None
    return await_value(probe, 'the canvas of "%s" never told "%s"' % (title, wanted))


def report(*args):
    out = subprocess.run([KESTO5, "report", *args, "--json", "--builtin"], check=True, capture_output=True, text=True)
    return json.loads(out.stdout)


def count_lines(counts):
    return ["%d: %d %s" % (n, c, "draw" if c == 1 else "draws") for n, c in enumerate(counts, start=1)]


def in_order(lines, want):
    at = 0
    for line in lines:
        if at < len(want) and line == want[at]:
            at += 1
    return at == len(want)


await_value(lambda: frame(MAIN_TITLE), "the program's window is not on the accessibility bus")
passed("the window is on the accessibility bus")

if application().name != "Kesto 5 Analyzer":
    fail("the application tells its name as %r" % application().name)
passed("the application is called Kesto 5 Analyzer")

canvas_lines(MAIN_TITLE, "The program's picture: KESTO 5 over five lottery balls, 7 12 19 26 38, and LOTTERY ANALYZER")
passed("the main window's canvas tells what its picture is")

# The frequency analyzer: one line a bar, as `report frequency` counts them.
press(MAIN_TITLE, "Frequency Analyses")
lines = canvas_lines("Frequency Analyzer", "Bonus Numbers: Included")
want = ["Bonus Numbers: Included", "Past 312 Draws"] + count_lines(report("frequency")["counts"])
if not in_order(lines, want):
    fail("the frequency analyzer tells %r, not %r" % (lines, want))
passed("the frequency analyzer's canvas reads out its 39 bars")

# A change of the selection is told too.
press("Frequency Analyzer", "Bonus Numbers EXCLUDED")
lines = canvas_lines("Frequency Analyzer", "Bonus Numbers: Excluded")
want = count_lines(report("frequency", "--bonus", "excluded")["counts"])
if not in_order(lines, want):
    fail("after EXCLUDED the frequency analyzer tells %r" % lines)
passed("the canvas follows the bonus buttons")
press("Frequency Analyzer", "Exit")

# The regression analyzer: the five lines' texts.
press(MAIN_TITLE, "Regression Analyses")
lines = canvas_lines("Regression Analyzer", "Tested Number: 1")
# The bonus stays as the frequency analyzer left it: excluded.
want = []
for w in report("regression", "--number", "1", "--bonus", "excluded")["windows"]:
    size = [312, 182, 91, 28, 14][w["window"] - 1]
    want.append("Past %d Draws: Reg.Factor= %s Cor= %s %s Freq= %s %s" % (
        size, w["regressionFactorText"].strip(), w["correlationText"].strip(), w["correlationPercentText"].strip(),
        w["frequencyText"].strip(), w["expectedFrequencyText"]))
if not in_order(lines, ["Tested Number: 1", "Bonus Numbers: Excluded"] + want):
    fail("the regression analyzer tells %r, not %r" % (lines, want))
passed("the regression analyzer's canvas reads out its five regression lines")
press("Regression Analyzer", "Exit")

# The keyboard cursor of the conjunction analyzer: each move is heard as the focus on the
# cell it comes to, with the number there and whether it is the chosen one.
heard = []


def on_focus(event):
    if event.detail1 == 1 and event.source is not None and event.source.getRole() == pyatspi.ROLE_TABLE_CELL:
        heard.append(event.source.name)


pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")


def hears(name):
    def probe():
        while GLib.MainContext.default().iteration(False):
            pass
        return name in heard
    return probe


press(MAIN_TITLE, "Conjunction Analyses")
canvas = await_value(lambda: next((n for n in nodes(frame("Conjunction Analyzer"))
                                   if n.getRole() == pyatspi.ROLE_CANVAS), None), "no canvas in the conjunction analyzer")
canvas.queryComponent().grabFocus()
await_value(lambda: canvas.getState().contains(pyatspi.STATE_FOCUSED), "the canvas never took the focus")
for key, cell in (("Right", "1: chosen"), ("Right", "2: not chosen"), ("Right", "3: not chosen"), ("Left", "2: not chosen")):
    heard.clear()
    subprocess.run(["xdotool", "key", key], check=True)
    await_value(hears(cell), "after %s the screen reader heard %r, not %r" % (key, heard, cell))
passed("the cursor's moves are heard as the focus on the number's cell, chosen or not")
press("Conjunction Analyzer", "Exit")

print("%d passed, 0 failed" % checks)
