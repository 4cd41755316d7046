#!/bin/bash
# The files beside the state, as the real window keeps them, against what the review found:
# a state file or a tape that is a symbolic link to the user's document is neither followed
# nor replaced (the window says so), and a tape that cannot be saved while the state file
# can (a disk that fills between the two) is said in the title and at close, which ends
# with status 1. The full disk is a small tmpfs, where the tests may mount one (as root).
# Usage: kept_files_test.sh build/kalvex
set -euo pipefail

KALVEX=$1
source "$(dirname "$0")/x_session.sh"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
SMALL=""
# The small disk goes once the calculator has let go of it, before the scratch folder.
leave() {
  local status=$?
  if [ -n "$APP_PID" ]; then kill "$APP_PID" 2>/dev/null || true; wait "$APP_PID" 2>/dev/null || true; APP_PID=""; fi
  if [ -n "$SMALL" ]; then umount -l "$SMALL" 2>/dev/null || true; fi
  (exit "$status")
  cleanup
}
trap leave EXIT

start_xvfb 1280x1024
FOLDER="$WORK/state/kalvex-se"
mkdir -p "$FOLDER" "$HOME/Documents"
BUDGET="$HOME/Documents/budget.txt"

start_calculator() {
  "$KALVEX" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  WINDOW=$(calculator_window) || fail "no window for $1: $(cat "$WORK/app.log")"
}
title() { LC_ALL=C.UTF-8 xprop -id "$WINDOW" _NET_WM_NAME; }
typein() { xdotool windowfocus --sync "$WINDOW" type "$1"; }
# Ctrl+Q, and the calculator's exit status in $status.
close_calculator() {
  xdotool windowfocus --sync "$WINDOW" key ctrl+q
  status=0
  wait "$APP_PID" || status=$?
  APP_PID=""
}

# ---- The state file a link to the user's document. ----
printf 'Budget 2027\nrent\t1200\n' >"$BUDGET"
cp "$BUDGET" "$WORK/budget.before"
ln -s "$BUDGET" "$FOLDER/kalv200se"
start_calculator "a state file that is a link"
said_link() { grep -q "symbolic link" "$WORK/app.log"; }
poll said_link || fail "a state file that is a link was not said: $(cat "$WORK/app.log")"
title_link() { title | grep -q "not saved: the state file is a symbolic link"; }
poll title_link || fail "the title does not say the state is not saved: $(title)"
typein "5 r1 7+8="
sleep 1.5
close_calculator
[ "$status" -eq 0 ] || fail "Ctrl+Q with a linked state file ended with status $status: $(cat "$WORK/app.log")"
[ -L "$FOLDER/kalv200se" ] || fail "the link at the state path was replaced"
cmp -s "$BUDGET" "$WORK/budget.before" || fail "the user's document behind the state path was changed"
rm "$FOLDER/kalv200se"

# ---- The tape a link to the user's document. ----
rm -f "$FOLDER/tape.tsv"
ln -s "$BUDGET" "$FOLDER/tape.tsv"
start_calculator "a tape that is a link"
said_tape_link() { grep -q "tape file is a symbolic link" "$WORK/app.log"; }
poll said_tape_link || fail "a tape that is a link was not said: $(cat "$WORK/app.log")"
typein "7+8="
sleep 1.5
close_calculator
[ "$status" -eq 0 ] || fail "Ctrl+Q with a linked tape ended with status $status: $(cat "$WORK/app.log")"
[ -L "$FOLDER/tape.tsv" ] || fail "the link at the tape path was replaced"
cmp -s "$BUDGET" "$WORK/budget.before" || fail "the user's document behind the tape path was changed"
[ "$(stat -c %s "$FOLDER/kalv200se")" -eq 680 ] || fail "the state file was not saved beside a linked tape"

# ---- A disk that fills between the state file and the tape. ----
if [ "$(id -u)" -ne 0 ]; then
  echo "the full-disk case needs a tmpfs of its own, which only root may mount here"
  echo "kept files test passed (the full-disk case skipped)"
  exit 0
fi
SMALL="$WORK/small"
mkdir -p "$SMALL"
mount -t tmpfs -o size=64k,mode=0700 tmpfs "$SMALL" || { SMALL=""; echo "no tmpfs here: the full-disk case skipped"; exit 0; }
export XDG_STATE_HOME="$SMALL"
start_calculator "a disk that fills"
typein "4 r2"
state_saved() { [ "$(od -An -t f8 -j $((72 + 16)) -N 8 "$SMALL/kalvex-se/kalv200se" 2>/dev/null | tr -d ' ')" = "4" ]; }
poll state_saved || fail "the state was not saved on the small disk"
# The disk fills: what is left takes no new file. The keys that follow print on the tape
# but change nothing the state file holds.
dd if=/dev/zero of="$SMALL/filler" bs=4k 2>/dev/null || true
typein "12345+6789+1111="
title_tape() { title | grep -q "tape not saved"; }
poll title_tape || fail "a tape that could not be saved was not said in the title: $(title)"
xdotool windowfocus --sync "$WINDOW" key ctrl+q
# At close the window says it in a box, which OK closes; the status is 1.
box_shown() {
  BOX=$(xwininfo -root -tree | grep -o '0x[0-9a-f]* "Kalvex SE"' | head -1 | cut -d' ' -f1)
  [ -n "$BOX" ]
}
poll box_shown || fail "the close did not say in a box that the tape was lost"
box_closed() {
  xdotool windowfocus "$BOX" key Return 2>/dev/null || true
  ! kill -0 "$APP_PID" 2>/dev/null
}
poll box_closed || fail "the box did not close on Return"
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" -eq 1 ] || fail "a close that lost the tape ended with status $status"
grep -q "the tape file could not be saved" "$WORK/app.log" || fail "the lost tape was not named: $(cat "$WORK/app.log")"
echo "kept files test passed"
