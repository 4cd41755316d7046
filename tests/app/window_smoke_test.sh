#!/bin/bash
# The real window under a private Xvfb: keys clicked with X events must show what the key
# driver draws, a second start must give way, and OFF must close with the state saved.
# Usage: window_smoke_test.sh build/kalvex build/kalvex-keys
set -euo pipefail

KALVEX=$1
KEYS=$2
WORK=$(mktemp -d)
XVFB_PID=""
APP_PID=""

cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits for a command to succeed, checking again and again; the limit only stops a
# broken run from hanging, it is not a speed requirement.
poll() {
  local limit=$((SECONDS + 60))
  until "$@"; do
    [ "$SECONDS" -lt "$limit" ] || return 1
    sleep 0.1
  done
}

# A user who never ran the calculator: private home, state, configuration and runtime folders.
mkdir -p "$WORK/home" "$WORK/state" "$WORK/config" "$WORK/run"
chmod 700 "$WORK/run"
export HOME="$WORK/home" XDG_STATE_HOME="$WORK/state" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run"
STATE_FILE="$WORK/state/kalvex-se/kalv200se"
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

# ---- The command line, before any display exists. ----
"$KALVEX" --help | grep -q -- "--screen WxH" || fail "--help does not describe --screen"
"$KALVEX" --version | grep -q "Kalvex SE" || fail "--version does not name the program"
for bad in "--bogus" "--screen 100x100" "--screen" "extra"; do
  status=0
  # shellcheck disable=SC2086
  "$KALVEX" $bad 2>"$WORK/err" || status=$?
  [ "$status" -eq 2 ] || fail "'kalvex $bad' exits with $status, not 2"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "'kalvex $bad' does not say why in one line"
done
status=0
"$KALVEX" 2>"$WORK/err" || status=$?
[ "$status" -eq 1 ] || fail "without a display kalvex exits with $status, not 1"
grep -q "no display" "$WORK/err" || fail "without a display kalvex does not say so"
[ ! -e "$STATE_FILE" ] || fail "a start that could not run wrote the state file"

# ---- A private X server at 24 bits, so captured pixels are exact. ----
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
poll test -s "$WORK/display" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
export DISPLAY=":$(head -1 "$WORK/display")"

"$KALVEX" >"$WORK/app.log" 2>&1 &
APP_PID=$!
WINDOW=$(timeout 60 xdotool search --sync --onlyvisible --name '^Kalvex SE$' | head -1) || fail "no window appeared"
[ -s "$STATE_FILE" ] || fail "start-up did not save the state file"

# Key centres of the 480x640 portrait layout (KeyLayout × 2): 1, +, 2, =, then OFF.
click() { xdotool mousemove --window "$WINDOW" "$1" "$2" click 1; }
click 200 478
click 434 550
click 278 478
click 356 550

"$KEYS" --screen 480x640 --screenshot "$WORK/expected.png" 1 + 2 = >/dev/null
# The display area of the portrait layout (DisplayRect 20,10 to 226,43, × 2).
AREA=412x66+40+20
convert "$WORK/expected.png" -crop "$AREA" +repage "$WORK/expected-display.png"

same_display() {
  import -window "$WINDOW" "$WORK/window.png" 2>/dev/null || return 1
  convert "$WORK/window.png" -crop "$AREA" +repage "$WORK/window-display.png"
  [ "$(compare -metric AE "$WORK/window-display.png" "$WORK/expected-display.png" null: 2>&1)" = "0" ]
}
poll same_display || fail "the window's display differs from kalvex-keys' after 1 + 2 = (see $WORK)"
# The released keys are drawn back as well: the whole window matches too.
[ "$(compare -metric AE "$WORK/window.png" "$WORK/expected.png" null: 2>&1)" = "0" ] ||
  fail "the window differs from kalvex-keys' picture outside the display"

# A second start finds the first and gives way without touching the state file.
before=$(stat -c '%Y.%y %s' "$STATE_FILE"; md5sum <"$STATE_FILE")
status=0
"$KALVEX" >/dev/null 2>&1 || status=$?
[ "$status" -eq 255 ] || fail "a second start exits with $status, not 255"
after=$(stat -c '%Y.%y %s' "$STATE_FILE"; md5sum <"$STATE_FILE")
[ "$before" = "$after" ] || fail "a second start touched the state file"

click 44 550
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" -eq 0 ] || fail "OFF ended the calculator with status $status: $(cat "$WORK/app.log")"
[ "$(stat -c %s "$STATE_FILE")" -eq 680 ] || fail "the state file is not 680 bytes after OFF"
echo "window smoke test passed"
