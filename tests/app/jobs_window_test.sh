#!/bin/bash
# Jobs in the real window: the title names the job with its P/YR and BEGIN/END as the
# desktop reads it (_NET_WM_NAME), Ctrl+J goes to the other job and back and finds each as
# it was left (a calculation pending), and the picture shows each job's P/YR in the case,
# as kalvex-keys draws it for that job.
# Usage: jobs_window_test.sh build/kalvex build/kalvex-keys
set -euo pipefail

KALVEX=$1
KEYS=$2
source "$(dirname "$0")/x_session.sh"

for tool in xdotool xprop Xvfb import compare convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

start_xvfb 1024x768

# A mortgage in the first job; a project at 4 P/YR, BEGIN, in another.
"$KEYS" --job Main --save 300000 PV >/dev/null
"$KEYS" --new-job 'Plant B' 4 SHIFT PMT SHIFT MAR >/dev/null

"$KALVEX" >"$WORK/app.log" 2>&1 &
APP_PID=$!
WINDOW=$(calculator_window) || fail "no window appeared: $(cat "$WORK/app.log")"
press() { xdotool windowfocus --sync "$WINDOW" key "$@"; }
typein() { xdotool windowfocus --sync "$WINDOW" type "$1"; }
title() { LC_ALL=C.UTF-8 xprop -id "$WINDOW" _NET_WM_NAME; }
title_is() { [ "$(title)" = "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ]; }
capture() { import -window "$WINDOW" "$WORK/window.png" 2>/dev/null; }
# True once the window shows what kalvex-keys draws for the job after the keys.
shows() { capture && [ "$(compare -metric AE "$WORK/window.png" "$WORK/$1.png" null: 2>&1)" = "0" ]; }
expect() {
  local name=$1 job=$2
  shift 2
  "$KEYS" --job "$job" --screen 480x640 --screenshot "$WORK/$name.png" "$@" >/dev/null
}

poll title_is "Kalvex SE — Main — 12 P/YR, END" || fail "the first title is: $(title)"
typein "12+3"
expect main-pending Main 12 + 3
poll shows main-pending || fail "the window does not show 12+3 in the first job"

press ctrl+j
poll title_is "Kalvex SE — Plant B — 4 P/YR, BEGIN" || fail "after Ctrl+J the title is: $(title)"
expect plant 'Plant B'
poll shows plant || fail "the window does not show the second job as kalvex-keys draws it"
# The P/YR in the case under the display, beside BEGIN, is each job's own.
TAG=80x18+206+92
convert "$WORK/plant.png" -crop "$TAG" +repage "$WORK/plant-tag.png"
convert "$WORK/main-pending.png" -crop "$TAG" +repage "$WORK/main-tag.png"
[ "$(compare -metric AE "$WORK/plant-tag.png" "$WORK/main-tag.png" null: 2>&1)" != "0" ] ||
  fail "the picture shows the same P/YR for 12 and 4 P/YR"

press ctrl+j
poll title_is "Kalvex SE — Main — 12 P/YR, END" || fail "back in the first job the title is: $(title)"
poll shows main-pending || fail "back in the first job the pending 12+3 is gone"
typein "4="
expect main-done Main 12 + 34 =
poll shows main-done || fail "the number keyed before Ctrl+J did not go on (12+34)"

# The jobs page lists both, the one in use marked, as kalvex-keys draws it for that job.
press F2 ctrl+6
# Ctrl+J left the job it opened chosen: --row 1.
"$KEYS" --job Main --screen 480x640 --panel jobs --row 1 --screenshot "$WORK/jobs-page.png" 12 + 34 = >/dev/null
poll shows jobs-page || fail "the jobs page differs from kalvex-keys --panel jobs"
press F2

press ctrl+q
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" -eq 0 ] || fail "the calculator ended with $status: $(cat "$WORK/app.log")"
# The project's settings never reached the mortgage, nor its PV the project.
[ "$("$KEYS" --job Main RCL PV | head -1)" = "pv=300,000.00" ] || fail "the first job's PV changed"
[ "$("$KEYS" --job 'Plant B' RCL PV | head -1)" = "pv=0.00" ] || fail "the second job's PV changed"
echo "jobs window: titles, Ctrl+J and P/YR as expected"
