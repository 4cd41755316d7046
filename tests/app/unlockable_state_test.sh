#!/bin/bash
# A state folder the calculator cannot lock (mode 0300: files may be made there, but the
# folder cannot be opened to lock it). Nothing would keep a second calculator from saving
# over this one's state, so it runs without ever saving, and says so in its title and on
# standard error; a second start still finds it and gives way. Permissions do not bind
# root: when the tests run as root, the calculator runs as nobody.
# Usage: unlockable_state_test.sh build/kalvex
set -euo pipefail

KALVEX=$1
source "$(dirname "$0")/x_session.sh"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || fail "setpriv is missing: run scripts/install-deps.sh"
  chmod 755 "$WORK"
  chown -R 65534:65534 "$WORK/home" "$WORK/state" "$WORK/config" "$WORK/run"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  # Nor can nobody reach a build tree in root's home: the program and its skins go with it.
  mkdir "$WORK/program"
  cp "$KALVEX" "$WORK/program/kalvex"
  cp -R "$(dirname "$KALVEX")/skins" "$WORK/program/skins"
  chmod -R a+rX "$WORK/program"
  KALVEX=$WORK/program/kalvex
fi
FOLDER="$WORK/state/kalvex-se"
mkdir -p "$FOLDER"
[ "${#as_user[@]}" -eq 0 ] || chown 65534:65534 "$FOLDER"
chmod 0300 "$FOLDER"

start_xvfb 1024x768
"${as_user[@]}" "$KALVEX" >"$WORK/app.log" 2>&1 &
APP_PID=$!
WINDOW=$(calculator_window) || fail "no window appeared: $(cat "$WORK/app.log")"

said() { grep -q "cannot be locked" "$WORK/app.log"; }
poll said || fail "the start did not say the state folder cannot be locked: $(cat "$WORK/app.log")"
title_says() { LC_ALL=C.UTF-8 xprop -id "$WINDOW" _NET_WM_NAME | grep -q "not saved: the state folder cannot be locked"; }
poll title_says || fail "the title does not say the state is not saved: $(LC_ALL=C.UTF-8 xprop -id "$WINDOW" _NET_WM_NAME)"

# Work is done but never written over what another calculator might keep.
xdotool windowfocus --sync "$WINDOW" type "5 r1 7j"
sleep 1.5
status=0
"${as_user[@]}" "$KALVEX" >"$WORK/second.log" 2>&1 || status=$?
[ "$status" -eq 255 ] || fail "a second start beside the unlocked one exits with $status, not 255: $(cat "$WORK/second.log")"
xdotool windowfocus --sync "$WINDOW" key ctrl+q
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" -eq 0 ] || fail "Ctrl+Q ended the calculator with status $status: $(cat "$WORK/app.log")"
[ ! -e "$FOLDER/kalv200se" ] || fail "a calculator that cannot lock the state folder wrote the state file"
[ ! -e "$FOLDER/tape.tsv" ] || fail "a calculator that cannot lock the state folder wrote the tape"
echo "unlockable state test passed"
