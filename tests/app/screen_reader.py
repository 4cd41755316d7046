#!/usr/bin/python3
"""The calculator used as a screen reader's user uses it, through AT-SPI alone.

Reads the accessible tree (the display, the 42 keys, the panel), presses keys through
their actions, listens to what a screen reader would speak (text changes, announcements,
focus moves), moves the focus ring with Tab and presses with Space, walks the schedule
table's cells, and does three jobs of the README that way: the mortgage payment, its
amortization, and an NPV with IRR/YR. Expected figures are computed here with Python's
decimal arithmetic, not taken from the program.

Usage: screen_reader.py WINDOW_ID  (the calculator's X window, for xdotool's keys)
"""
import subprocess
import sys
import time
from decimal import Decimal, ROUND_HALF_UP, getcontext

import pyatspi
from gi.repository import GLib

getcontext().prec = 50
WINDOW = sys.argv[1]
MINUS = "\u2212"

heard = []  # (AT-SPI event type, role of its source, text spoken)


def on_event(event):
    try:
        role = event.source.getRoleName()
    except Exception:  # an object gone meanwhile
        role = ""
    text = event.any_data if isinstance(event.any_data, str) else ""
    if event.type.startswith("object:state-changed:focused"):
        if event.detail1 != 1:
            return
        text = event.source.name
    heard.append((event.type, role, text))


pyatspi.Registry.registerEventListener(on_event, "object:text-changed:insert", "object:announcement",
                                       "object:state-changed:focused")


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def pump(seconds=0.02):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.005)


def wait_for(condition, what, limit=30):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        pump()
        if condition():
            return
    fail(what)


def money(x, places=2):
    """A figure as the display shows it in the default mode: grouped, two places, U+2212."""
    q = Decimal(x).quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP)
    text = "{:,.{}f}".format(abs(q), places)
    return (MINUS if q < 0 else "") + text


# ---- The application, its window and the display. ----
calculator = None
end = time.monotonic() + 30
while calculator is None and time.monotonic() < end:
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Kalvex SE":
            calculator = app
    pump(0.1)
if calculator is None:
    fail("no application named Kalvex SE on the accessibility bus")
window = calculator.getChildAtIndex(0)
if window.getRole() != pyatspi.ROLE_FRAME or "P/YR" not in window.name or "END" not in window.name:
    fail("the window is %s %r, not a frame named with P/YR and END" % (window.getRoleName(), window.name))
display = next((c for c in window if c.getRole() == pyatspi.ROLE_STATUS_BAR), None)
keypad = next((c for c in window if c.getRole() == pyatspi.ROLE_PANEL and c.name == "Keypad"), None)
if display is None or keypad is None:
    fail("no display or keypad among %s" % [(c.getRoleName(), c.name) for c in window])


def shown():
    text = display.queryText()
    return text.getText(0, -1)


if shown() != "0.00":
    fail("the display reads %r at the start, not 0.00" % shown())

# ---- The keys: 42 push buttons named by what they do, each with a press action. ----
keys = {}
for button in keypad:
    if button.getRole() != pyatspi.ROLE_PUSH_BUTTON:
        fail("%r in the keypad is a %s" % (button.name, button.getRoleName()))
    keys[button.name.split(",")[0]] = button
if len(keys) != 42:
    fail("the keypad has %d distinct keys" % len(keys))
for name, expected in (("PV", "PV, shift EFF%, key v"), ("equals", "equals, shift DISP, key Enter or ="),
                       ("INPUT", "INPUT, key Tab or ;"), ("SHIFT", "SHIFT, key Space or Insert")):
    if keys[name].name != expected:
        fail("the %s key is named %r, not %r" % (name, keys[name].name, expected))
    action = keys[name].queryAction()
    if action.nActions != 1 or action.getName(0) != "press":
        fail("the %s key has no press action" % name)


def press(*names):
    for name in names:
        for part in name.split() if name not in keys else [name]:
            keys[part].queryAction().doAction(0)
            pump()


def spoken(text):
    return any(kind in ("object:text-changed:insert", "object:announcement") and said.startswith(text)
               for kind, role, said in heard)


def display_is(text, what):
    wait_for(lambda: shown() == text, "%s: the display reads %r, not %r" % (what, shown(), text))
    wait_for(lambda: spoken(text), "%s: %r was not spoken (heard %r)" % (what, text, heard[-6:]))


# ---- The mortgage of the README by the keys' actions: 360 N 6 I/YR 100000 PV 0 FV PMT. ----
press("3", "6", "0", "N", "6", "I/YR", "1", "0", "0", "0", "0", "0", "PV", "0", "FV")
display_is("fv=0.00", "after 0 FV")
press("PMT")
n, rate, pv = 360, Decimal(6) / 100 / 12, Decimal(100000)
payment = -(pv * rate / (1 - (1 + rate) ** -n))
display_is("pmt=" + money(payment), "the mortgage payment")

# ---- Focus: Tab moves the ring from key to key; Space presses the focused key. ----
def keyboard(*names):
    subprocess.run(["xdotool", "windowfocus", "--sync", WINDOW, "key"] + list(names), check=True)


def focused_said(name_start):
    return any(kind.startswith("object:state-changed:focused") and said.startswith(name_start)
               for kind, role, said in heard)


heard.clear()
keyboard("Tab")  # from N, where the ring starts, to I/YR
wait_for(lambda: focused_said("I/YR"), "Tab did not move the focus to I/YR (heard %r)" % heard)
if not keys["I/YR"].getState().contains(pyatspi.STATE_FOCUSED):
    fail("I/YR does not say it is focused")
keyboard("shift+Tab")
wait_for(lambda: focused_said("N, shift"), "Shift+Tab did not bring the focus back to N")
keyboard("Right", "Right", "Right")  # N, I/YR, PV, PMT
wait_for(lambda: focused_said("PMT"), "the arrows did not move the focus to PMT")
keyboard("space")  # PMT again: computed anew from the same registers
display_is("pmt=" + money(payment), "Space on PMT")

# ---- The amortization by keyboard alone: 1 ; 12 SHIFT AMORT, then = for each figure. ----
heard.clear()
keyboard("1", "semicolon", "1", "2", "Insert", "f")
interest = principal = Decimal(0)
balance = pv
monthly = Decimal(money(payment).replace(MINUS, "-").replace(",", ""))
for _ in range(12):
    # AMORT rounds each period's interest to the display's two places, as the schedule does.
    i = (balance * rate).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)
    interest -= i
    principal += monthly + i
    balance += monthly + i
display_is("per 1 - 12", "AMORT's periods")
keyboard("equal")
display_is("prin=" + money(principal), "AMORT's principal")
keyboard("equal")
display_is("int=" + money(interest), "AMORT's interest")
keyboard("equal")
display_is("bal=" + money(balance), "AMORT's balance")

# ---- The schedule's table, cell by cell: F2, then Ctrl+2. ----
keyboard("F2", "ctrl+2")


def panel():
    return next((c for c in window if c.getRole() == pyatspi.ROLE_PANEL and c.name == "Panel"), None)


wait_for(lambda: panel() is not None, "F2 did not open the panel")
wait_for(lambda: any(c.getRole() == pyatspi.ROLE_TABLE and c.name == "Schedule" for c in panel()),
         "Ctrl+2 did not show the schedule's table")
table_object = next(c for c in panel() if c.getRole() == pyatspi.ROLE_TABLE)
table = table_object.queryTable()
columns = [table.getColumnHeader(c).name for c in range(table.nColumns)]
if columns[:5] != ["Period", "Payment", "Interest", "Principal", "Balance"]:
    fail("the schedule's columns are %r" % columns)
schedule_rows = table.nRows
if schedule_rows < n:
    fail("the schedule has %d rows for %d periods" % (schedule_rows, n))
first = [table.getAccessibleAt(0, c).name for c in range(5)]
i = (pv * rate).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)
expected = ["1", money(monthly), money(-i), money(monthly + i), money(pv + monthly + i)]
if first != expected:
    fail("the schedule's first row reads %r, not %r" % (first, expected))
tabs = next(c for c in panel() if c.getRole() == pyatspi.ROLE_PAGE_TAB_LIST)
if [t.name for t in tabs] != ["Tape", "Schedule", "Cash flows", "Registers", "Statistics", "Jobs"]:
    fail("the panel's tabs are %r" % [t.name for t in tabs])
if not tabs.getChildAtIndex(1).getState().contains(pyatspi.STATE_SELECTED):
    fail("the Schedule tab is not the selected one")
# Every cell of the last row is there too, not only the rows in sight.
last = [table.getAccessibleAt(table.nRows - 1, c).name for c in range(table.nColumns)]
if not any(last):
    fail("the schedule's last row is empty")

# The panel's buttons are pressed like the keys, and what the panel says is spoken.
copy = next((c for c in panel() if c.getRole() == pyatspi.ROLE_PUSH_BUTTON and c.name == "Copy"), None)
if copy is None:
    fail("the schedule page has no Copy button among %r" % [(c.getRoleName(), c.name) for c in panel()])
copy.queryAction().doAction(0)
wait_for(lambda: spoken("copied the schedule"), "the Copy button's confirmation was not spoken (heard %r)" % heard[-4:])
status = next(c for c in panel() if c.getRole() == pyatspi.ROLE_LABEL)
if not status.queryText().getText(0, -1).startswith("copied the schedule"):
    fail("the panel's status reads %r" % status.queryText().getText(0, -1))

# Tab reaches the table, whose focused row's first cell has the focus; Down moves it.
def focused_cell():
    return [said for kind, role, said in heard if kind.startswith("object:state-changed:focused") and role == "table cell"]


def focus_moves():
    return sum(1 for kind, _, _ in heard if kind.startswith("object:state-changed:focused"))


# One Tab at a time, each waited for: a Tab pressed before the last one's focus was heard
# (a slow build) would carry the focus on past the table.
heard.clear()
for _ in range(60):
    before = focus_moves()
    keyboard("Tab")
    end = time.monotonic() + 5
    while focus_moves() == before and time.monotonic() < end:
        pump()
    if focused_cell():
        break
wait_for(lambda: focused_cell(), "Tab never reached the schedule's table (heard %r)" % heard[-3:])
start = int(focused_cell()[-1])
keyboard("Down")
wait_for(lambda: focused_cell()[-1] == str(start + 1), "Down did not move to period %d: %r" % (start + 1, focused_cell()))

# ---- The NPV of the README's cash flows by keyboard, with IRR/YR: P/YR 1, CF0 -1000, then
# 300, 400, 500, at 10 %. "calculating..." is spoken while IRR/YR searches, then its end. ----
keyboard("F2", "Escape", "1", "Insert", "p")
display_is("p/yr=1.00", "P/YR 1")
keyboard("1", "0", "0", "0", "underscore", "j", "3", "0", "0", "j", "4", "0", "0", "j", "5", "0", "0", "j",
         "1", "0", "i")
display_is("i/yr=10.00", "I/YR 10")
heard.clear()
keyboard("Insert", "e")
flows = [Decimal(-1000), Decimal(300), Decimal(400), Decimal(500)]
npv = sum(f / (Decimal("1.1") ** j) for j, f in enumerate(flows))
display_is("npv=" + money(npv), "NPV")
keyboard("Insert", "c")


def f(r):
    return sum(x / (1 + r) ** j for j, x in enumerate(flows))


low, high = Decimal(0), Decimal("0.5")
for _ in range(120):  # bisection to far more digits than shown
    mid = (low + high) / 2
    if f(mid) > 0:
        low = mid
    else:
        high = mid
display_is("irr/yr=" + money(low * 100), "IRR/YR")
if not spoken("calculating"):
    fail("\"calculating...\" was not spoken while IRR/YR searched (heard %r)" % heard)

# ---- The NPV profile in words: the cash-flow page's chart, shown by its button, is a chart
# whose description gives the undiscounted sum and the rate where NPV is 0. ----
keyboard("F2", "ctrl+3")
wait_for(lambda: panel() is not None and any(c.getRole() == pyatspi.ROLE_TABLE and c.name == "Cash flows"
                                             for c in panel()), "F2 and Ctrl+3 did not show the cash flows")


def chart():
    return next((c for c in panel() if c.getRole() == pyatspi.ROLE_CHART), None)


if chart() is not None:
    fail("a chart is there before it was asked for")
chart_button = next((c for c in panel() if c.getRole() == pyatspi.ROLE_PUSH_BUTTON and c.name == "Chart"), None)
if chart_button is None:
    fail("the cash-flow page has no Chart button among %r" % [(c.getRoleName(), c.name) for c in panel()])
chart_button.queryAction().doAction(0)
wait_for(lambda: chart() is not None, "the Chart button showed no chart")
said = chart().description
expected = "NPV %s at I/YR 0 %%; NPV is 0 (IRR/YR) at I/YR %s %%" % (money(sum(flows)), money(low * 100))
if chart().name != "Chart: NPV against I/YR" or not said.startswith(expected):
    fail("the chart is %r, described as %r, not starting %r" % (chart().name, said, expected))
print("screen reader: %d keys, the display and its %d spoken changes, the schedule's %d rows, the chart: %s" %
      (len(keys), len(heard), schedule_rows, said))
