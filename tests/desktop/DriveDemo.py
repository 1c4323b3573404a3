# Drives the demo's window as a screen reader's user would, and checks what the reader is told.
#   press:    a whole upload through the accessible Press action alone, checking the tree (names,
#             roles, descriptions, actions, `showing`, no decoration), the bar's value rising and
#             the display's words changing with their name-changed events.
#   keyboard: the same upload from the keyboard alone (xdotool, on X11): the focus starts on Boost,
#             Tab and Shift+Tab move it, Space presses, Enter answers the box.
# Either way it ends by pressing Exit. Exits non-zero, saying why, on the first fault.
#   DriveDemo.py press|keyboard

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "Pelmark Update - Software Version 1.05 - demo with a simulated Pelmark"
BOX_TITLE = "OstrelUploadUtil"
IDLE_WORDS = "Boost: Update SW\nEdit : Exit"
# What the window holds, in order: the display, the bar and the two switches, nothing else.
TREE = [
    ("label", IDLE_WORDS, ""),
    ("progress bar", "", ""),
    ("push button", "Exit", "Edit switch"),
    ("push button", "Start Software Update", "Boost switch"),
]
# The display's words through a run, each told once as it changes.
RUN_WORDS = ["SW Update", "Burning Flash", "Done", IDLE_WORDS]

# Failure bounds, never measures.
START_LIMIT_S = 20
RUN_LIMIT_S = 60


def fail(why):
    print(f"DriveDemo: {why}")
    sys.exit(1)


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, limit, check):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        pump()
        found = check()
        if found:
            return found
        time.sleep(0.02)
    fail(f"{what} within {limit} s")


def windows_of_demo():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "OstrelUploadUtil-demo":
            return [w for w in app if w is not None]
    return []


def window_named(name):
    return next((w for w in windows_of_demo() if w.name == name), None)


def has(accessible, state):
    return accessible.getState().contains(state)


def actions_of(accessible):
    action = accessible.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def press(accessible):
    action = accessible.queryAction()
    names = actions_of(accessible)
    if "Press" not in names:
        fail(f"{accessible.name!r} has no Press action: {names}")
    action.doAction(names.index("Press"))


def ok_button(box):
    def find(node):
        if node.getRoleName() == "push button" and node.name == "OK":
            return node
        return next((found for child in node if child is not None for found in [find(child)] if found), None)
    return find(box)


def check_tree(main):
    children = [c for c in main]
    got = [(c.getRoleName(), c.name, c.description) for c in children]
    if got != TREE:
        fail(f"the window's tree is {got}, not {TREE}")
    for child in children:
        if not has(child, pyatspi.STATE_SHOWING):
            fail(f"{child.name!r} is not showing")
    for button in children[2:]:
        if "Press" not in actions_of(button):
            fail(f"{button.name!r} has no Press action")
    return children


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def focus_x_window(title):
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", title],
                            check=True, capture_output=True, text=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)


def main():
    mode = sys.argv[1]
    main_window = wait_for("the main window in the accessible tree", START_LIMIT_S, lambda: window_named(TITLE))
    if main_window.getRoleName() not in ("dialog", "frame"):
        fail(f"the main window is a {main_window.getRoleName()}")
    display, bar, exit_switch, start_switch = check_tree(main_window)

    told = []
    def on_name(event):
        if event.source == display:
            told.append(event.source.name)
    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")

    if mode == "keyboard":
        wait_for("the focus on Boost as the window opens", START_LIMIT_S, lambda: has(start_switch, pyatspi.STATE_FOCUSED))
        for keys, switch in (("Tab", exit_switch), ("shift+Tab", start_switch), ("Tab", exit_switch), ("Tab", start_switch)):
            key(keys)
            wait_for(f"{keys} moving the focus to {switch.name!r}", START_LIMIT_S, lambda: has(switch, pyatspi.STATE_FOCUSED))
        key("space")
    else:
        press(start_switch)

    values = []
    def box_or_sample():
        values.append(bar.queryValue().currentValue)
        return window_named(BOX_TITLE)
    box = wait_for("the completion box", RUN_LIMIT_S, box_or_sample)
    pump()
    if values != sorted(values) or values[-1] != 100 or len(set(values)) < 3:
        fail(f"the bar's value does not rise to 100 through the run: {sorted(set(values))}")
    if told != RUN_WORDS:
        fail(f"the display told {told}, not {RUN_WORDS}")
    ok = ok_button(box)
    if ok is None:
        fail("the box has no OK button")

    if mode == "keyboard":
        focus_x_window(f"^{BOX_TITLE}$")
        key("Return")
    else:
        press(ok)
    wait_for("the box to go", START_LIMIT_S, lambda: window_named(BOX_TITLE) is None)

    if mode == "keyboard":
        focus_x_window(f"^{TITLE}$")
        key("Tab")
        wait_for("Tab moving the focus to Exit", START_LIMIT_S, lambda: has(exit_switch, pyatspi.STATE_FOCUSED))
        key("space")
    else:
        press(exit_switch)


main()
