#!/usr/bin/env python3
"""Presses, through AT-SPI as a screen reader would, every button and menu item the
program's accessibility tree offers, in every window it can reach, and checks that the
program does nothing a mouse could not:

- it stays alive after every press;
- the tree offers only what is on the screen: no button of a covered window;
- while a dialog is open, a press on the window beneath it does nothing, as a click
  there would not (the dialog is modal);
- in the end "Exit Program" ends it, with exit status 0.

    accessibility_sweep.py KESTO5 PID
"""
import os
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

import atspi_wait

KESTO5, PID = sys.argv[1], int(sys.argv[2])
MAIN_TITLE = "Corvessa 'Kesto 5' Lottery Analyzer"
EXIT_PROGRAM = "Exit Program"
EXITS = ("Exit", "Exit without Saving")
PRESSABLE = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM,
             pyatspi.ROLE_RADIO_MENU_ITEM)
presses = 0
# How long, in milliseconds, a call waits for the program's answer: a press (see press),
# any other call, and the first one.
PRESS_ANSWER_MS, ANSWER_MS, STARTUP_MS = 250, 20000, 20000


last_press = None


def fail(message):
    if last_press is not None:
        print("the last press: " + last_press)
    print("FAIL: " + message)
    sys.exit(1)


def alive():
    try:
        with open("/proc/%d/stat" % PID) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except OSError:
        return False


def await_value(probe, what, seconds=10):
    return atspi_wait.await_value(probe, what, fail, seconds, interval=0.02, still_alive=alive)


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == PID:
            # Nothing kept on this side: every name, state and child is asked of the
            # program, which answers after the presses sent before the question.
            app.set_cache_mask(Atspi.Cache.NONE)
            return app
    return None


def windows():
    """The program's top-level windows: the frame and any dialog, by role."""
    app = application()
    return list(children(app)) if app is not None else []


def frame():
    for w in windows():
        if w.getRole() == pyatspi.ROLE_FRAME and w.getState().contains(pyatspi.STATE_SHOWING):
            return w
    return None


def dialogs():
    return [w for w in windows() if w.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
            and w.getState().contains(pyatspi.STATE_SHOWING)]


def press_action(node):
    """The index of the node's press, or None: a menu bar's title only opens its popup."""
    try:
        actions = node.queryAction()
    except NotImplementedError:
        return None
    names = [actions.getName(i).lower() for i in range(actions.nActions)]
    for wanted in ("press", "click"):
        if wanted in names:
            return names.index(wanted)
    return None


def pressables(root):
    """(path, node) of every pressable node under root, path being the names from root."""
    found = []

    def walk(node, path):
        for child in children(node):
            here = path + (child.name,)
            if child.getRole() in PRESSABLE and press_action(child) is not None:
                found.append((here, child))
            walk(child, here)
    walk(root, ())
    return found


def title():
    f = frame()
    return f.name if f is not None else None


def settled():
    """What the program shows once a press has been handled: the title and the dialogs.
    A round trip to the program comes back only after what came before it."""
    def probe():
        shown = title()
        return (shown, tuple(d.name for d in dialogs())) if shown is not None else None
    return await_value(probe, "the program's window is gone")


def press(node, what, handled=True):
    """Presses the node and, unless not `handled`, waits until the press has been handled."""
    global presses, last_press
    last_press = what
    button = node.getRole() == pyatspi.ROLE_PUSH_BUTTON
    action = press_action(node)
    # Qt answers a press once it has been handled, and a dialog the press opened is
    # handled when it closes; the program goes on answering meanwhile. The press alone
    # waits for its answer only a moment.
    pyatspi.setTimeout(PRESS_ANSWER_MS, STARTUP_MS)
    try:
        node.queryAction().doAction(action)
    except GLib.GError:
        pass
    finally:
        pyatspi.setTimeout(ANSWER_MS, STARTUP_MS)
    presses += 1
    if handled and button:
        # Qt presses a button as an animated click: down now, clicked 100 ms later. It
        # is up again once its click has been handled, or gone with its window.
        def released():
            try:
                return not node.getState().contains(pyatspi.STATE_PRESSED)
            except Exception:
                return True
        await_value(released, "%s stays pressed" % what)
    if handled and not alive():
        fail("the program died when %s was pressed" % what)


def find(path):
    f = frame()
    for p, node in pressables(f) if f is not None else []:
        if p == path:
            return node
    return None


def press_path(path):
    press(await_value(lambda: find(path), "no %r in %r" % (path, title())), repr(path))


def check_only_what_is_shown(window_title):
    f = frame()
    for path, node in pressables(f):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and not node.getState().contains(pyatspi.STATE_SHOWING):
            fail('"%s" offers %r, a button that is not on the screen' % (window_title, path))


def close_dialogs(window_title):
    """Presses every button of each dialog open, the first after trying the window beneath."""
    while True:
        open_now = dialogs()
        if not open_now:
            return
        dialog = open_now[0]
        # The dialog is modal: a mouse cannot reach the window beneath, and neither may a
        # press. "Exit" would close the window the dialog belongs to.
        beneath = [p for p, n in pressables(frame()) if p[-1] in EXITS + (EXIT_PROGRAM,)]
        if beneath:
            press_path(beneath[0])
            if settled()[0] != window_title or dialog not in dialogs():
                fail('with "%s" open, a press of %r beneath it acted' % (dialog.name, beneath[0]))
        buttons = [n for _, n in pressables(dialog) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        if not buttons:
            fail('the dialog "%s" offers no button to close it' % dialog.name)
        press(buttons[0], 'the button "%s" of "%s"' % (buttons[0].name, dialog.name))
        await_value(lambda: dialog not in dialogs(), 'the dialog "%s" stays open' % dialog.name)


visited = set()


def sweep(trail):
    """Presses everything the window at the end of `trail` offers. `trail` holds, from the
    main window, (title, path of what opened the next window)."""
    here = trail[-1][0]
    visited.add(here)
    check_only_what_is_shown(here)
    offered = dict(pressables(frame()))
    for path in list(offered):
        if path[-1] in EXITS or path[-1] == EXIT_PROGRAM:
            continue
        if path not in offered:
            continue  # gone from a window opened again
        press(offered[path], "%r in %r" % (path, here))
        close_dialogs(here)
        now = settled()[0]
        if now == here:
            continue
        titles = [t for t, _ in trail]
        if now in titles:
            # The press closed this window (a save, say): open it again from where it was.
            for t, opener in trail[titles.index(now):-1]:
                press_path(opener)
                close_dialogs(t)
            await_value(lambda: settled()[0] == here, '"%s" could not be opened again after %r' % (here, path))
            offered = dict(pressables(frame()))
            continue
        if now not in visited:
            sweep(trail[:-1] + [(here, path), (now, None)])
        leave(now)
        await_value(lambda: settled()[0] == here, 'leaving "%s" did not bring back "%s"' % (now, here))


def leave(window_title):
    exits = await_value(lambda: [p for p, _ in pressables(frame()) if p[-1] in EXITS], '"%s" has no exit' % window_title)
    press_path(exits[-1])
    close_dialogs(window_title)


pyatspi.setTimeout(ANSWER_MS, STARTUP_MS)
await_value(frame, "the program's window is not on the accessibility bus", seconds=20)
sweep([(MAIN_TITLE, None)])
print("ok: %d presses in %d windows, and the program is alive" % (presses, len(visited)))

exit_program = [p for p, _ in pressables(frame()) if p[-1] == EXIT_PROGRAM]
if not exit_program:
    fail("the main window offers no Exit Program")
press(find(exit_program[0]), "Exit Program", handled=False)
end = time.monotonic() + 10
while alive() and time.monotonic() < end:
    time.sleep(0.02)
if alive():
    fail("Exit Program did not end the program")
print("ok: Exit Program ended the program")
