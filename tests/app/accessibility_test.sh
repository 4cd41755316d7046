#!/bin/bash
# The window as assistive technology reads it, under a private X server, a private session
# bus and its accessibility bus (at-spi2-core): screen_reader.py uses the calculator through
# AT-SPI alone. Without assistive technology, none of its libraries is loaded.
# Usage: accessibility_test.sh build/kalvex
set -euo pipefail

KALVEX=$1
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/x_session.sh"
LAUNCHER=/usr/libexec/at-spi-bus-launcher
if [ ! -x "$LAUNCHER" ] || ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || ! command -v dbus-daemon >/dev/null; then
  echo "SKIP: at-spi2-core, python3-pyatspi and dbus-daemon are needed (scripts/install-deps.sh installs them)"
  exit 77
fi
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS KALVEX_ACCESSIBILITY NO_AT_BRIDGE GTK_THEME
SESSION_PID=""
BUS_LAUNCHER_PID=""
STOP_AT_END="APP_PID BUS_LAUNCHER_PID SESSION_PID XVFB_PID"

start_xvfb 1024x768

# What the running calculator has loaded.
loaded() { grep -oE 'lib(atk-1\.0|atk-bridge-2\.0|gobject-2\.0|glib-2\.0|dbus-1)\.so[.0-9]*' "/proc/$APP_PID/maps" | sort -u; }
start_calculator() {
  "$KALVEX" "$@" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  WINDOW=$(calculator_window) || fail "no calculator window: $(cat "$WORK/app.log")"
}
stop_calculator() {
  xdotool windowfocus --sync "$WINDOW" key ctrl+q
  wait "$APP_PID" || fail "the calculator ended with $?: $(cat "$WORK/app.log")"
  APP_PID=""
}

# ---- Without a session bus: nothing of it is loaded, and --report-startup says why. ----
report=$("$KALVEX" --report-startup 2>&1) || fail "--report-startup fails: $report"
grep -q "accessibility off (no session bus)" <<<"$report" || fail "--report-startup says: $report"
start_calculator
[ -z "$(loaded)" ] || fail "without a session bus the calculator loaded $(loaded)"
stop_calculator

# ---- A session bus whose accessibility bus says no screen reader and no accessibility:
# libdbus asked and let go again, ATK and GLib never loaded. ----
# A machine that cannot run a session bus at all (a bare root without its configuration)
# has nothing a screen reader could use: the rest is skipped there, said as such.
session=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>"$WORK/dbus.log") || {
  echo "SKIP: no session bus can be started here: $(cat "$WORK/dbus.log")"
  exit 77
}
DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$session")
SESSION_PID=$(sed -n 2p <<<"$session")
export DBUS_SESSION_BUS_ADDRESS
"$LAUNCHER" --launch-immediately --a11y=0 --screen-reader=0 >"$WORK/launcher.log" 2>&1 &
BUS_LAUNCHER_PID=$!
a11y_bus_up() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; }
for _ in $(seq 100); do a11y_bus_up && break; sleep 0.1; done
a11y_bus_up || { echo "SKIP: the accessibility bus does not start here: $(cat "$WORK/launcher.log")"; exit 77; }
report=$("$KALVEX" --report-startup 2>&1) || fail "--report-startup fails: $report"
grep -q "accessibility off (the desktop has accessibility off)" <<<"$report" || fail "--report-startup says: $report"
start_calculator
[ -z "$(loaded)" ] || fail "with accessibility off the calculator keeps $(loaded)"
stop_calculator

# ---- A screen reader on: the calculator publishes its tree, and is used through it. ----
set_property() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:"$1" variant:boolean:"$2" >/dev/null
}
set_property ScreenReaderEnabled true
report=$("$KALVEX" --report-startup 2>&1) || fail "--report-startup fails: $report"
grep -q "accessibility on (a screen reader is on)" <<<"$report" || fail "--report-startup says: $report"
start_calculator
loaded | grep -q 'libatk-bridge-2.0' || fail "with a screen reader on the bridge is not loaded: $(loaded)"
/usr/bin/python3 "$HERE/screen_reader.py" "$WINDOW" || fail "the calculator through AT-SPI (above)"
stop_calculator
echo "accessibility: off without a bus or with it off, and usable by a screen reader with it on"
