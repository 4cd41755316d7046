#!/bin/bash
# The calculator as a native Wayland client (SDL_VIDEODRIVER=wayland, no X display in its
# environment): its window compared pixel for pixel with what kalvex-keys draws, keys
# clicked and typed, a second start, SIGTERM closing with the state saved, and OFF.
#
# The compositor is weston on a private Xvfb (its X11 backend, drawing with pixman), which
# gives it a seat that X events drive. Weston's headless backend has no seat at all, and
# SDL 2.26 cannot start on a compositor without one.
# Usage: wayland_smoke_test.sh build/kalvex build/kalvex-keys (status 77: weston is missing)
set -euo pipefail

KALVEX=$1
KEYS=$2
if ! command -v weston >/dev/null 2>&1; then
  echo "weston is not installed: the Wayland smoke test is skipped"
  exit 77
fi
source "$(dirname "$0")/x_session.sh"
WESTON_PID=""
STOP_AT_END="APP_PID WESTON_PID XVFB_PID"

unset WAYLAND_DISPLAY SDL_VIDEODRIVER

start_xvfb 1024x768

SOCKET=kalvex-wayland
weston --no-config --backend=x11-backend.so --use-pixman --width=1024 --height=768 --idle-time=0 \
  --socket="$SOCKET" >"$WORK/weston.log" 2>&1 &
WESTON_PID=$!
poll test -S "$XDG_RUNTIME_DIR/$SOCKET" || fail "weston did not start: $(tail -20 "$WORK/weston.log")"
OUTPUT=$(timeout 60 xdotool search --sync --class weston | head -1) || fail "weston shows no output window"
# Weston's keyboard follows the X focus of its window: given once, before any client, it
# never moves again (a later focus change would make weston drop and restore the
# calculator's keyboard focus while keys are on their way).
xdotool windowfocus --sync "$OUTPUT"

# Without libxkbcommon, Wayland cannot start (SDL would start it and crash): asked for, or as
# the only display there (no DISPLAY), the calculator says what is missing and ends with
# status 1, writing nothing. (A private folder of broken libraries ahead of the system's.)
mkdir "$WORK/broken" "$WORK/no-xlib"
: >"$WORK/broken/libxkbcommon.so.0"
: >"$WORK/no-xlib/libX11.so.6"
# Nor desktop GL's libOpenGL, which the package does not ask for: the window's GL is ES.
: >"$WORK/no-xlib/libOpenGL.so.0"
for driver in wayland ""; do
  status=0
  env -u DISPLAY WAYLAND_DISPLAY="$SOCKET" SDL_VIDEODRIVER="$driver" LD_LIBRARY_PATH="$WORK/broken" \
    timeout 60 "$KALVEX" >"$WORK/err" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "without libxkbcommon (SDL_VIDEODRIVER='$driver') kalvex ends with $status: $(cat "$WORK/err")"
  grep -qF "Wayland needs libxkbcommon.so.0 (Debian package libxkbcommon0), which cannot be loaded" "$WORK/err" ||
    fail "without libxkbcommon kalvex says: $(cat "$WORK/err")"
done
[ ! -e "$STATE_FILE" ] || fail "a start that could not open its window wrote the state file"

# The calculator sees only the compositor: no X display to fall back to.
# (env hands its process over to the calculator, so a signal sent to it reaches the calculator.)
CALCULATOR=(env -u DISPLAY WAYLAND_DISPLAY="$SOCKET" SDL_VIDEODRIVER=wayland "$KALVEX")

capture() {
  # Weston draws its pointer into the picture: park it on the panel, away from any window.
  xdotool mousemove --window "$OUTPUT" 1000 10
  import -window "$OUTPUT" "$WORK/output.png" 2>/dev/null
}
# Weston places a new window where it likes: the display's cream background, at 40,20 in
# the calculator's own picture, tells where the calculator is.
LEFT=""
TOP=""
found() {
  capture || return 1
  local box
  box=$(convert "$WORK/output.png" -fill black +opaque '#FFFBE7' -fill white -opaque '#FFFBE7' -trim \
    -format '%w %h %X %Y' info: 2>/dev/null) || return 1
  read -r width height x y <<<"$box"
  [ "$width" = 412 ] && [ "$height" = 66 ] || return 1
  LEFT=$((x - 40))
  TOP=$((y - 20))
}
expect() { "$KEYS" --screen 480x640 --screenshot "$WORK/expected.png" "$@" >/dev/null; }
differing() { compare -metric AE "$1" "$2" null: 2>&1; }
# True once the calculator's part of the output is what kalvex-keys drew.
shows() {
  capture || return 1
  convert "$WORK/output.png" -crop "480x588+$LEFT+$TOP" +repage "$WORK/window.png"
  [ "$(differing "$WORK/window.png" "$WORK/expected.png")" = "0" ]
}

"${CALCULATOR[@]}" >"$WORK/app.log" 2>&1 &
APP_PID=$!
poll found || fail "no calculator window appeared on Wayland: $(cat "$WORK/app.log")"
kill -0 "$APP_PID" || fail "the calculator ended on Wayland: $(cat "$WORK/app.log")"
[ -s "$STATE_FILE" ] || fail "start-up on Wayland did not save the state file"
expect
poll shows || fail "the Wayland window differs from kalvex-keys' picture after start-up"

# Cap rectangles of the keys used, in base units; the 480x640 screen draws them twice as large.
declare -A CAP=(
  [1]="82 226 36 26" [2]="121 226 36 26" [=]="160 262 36 26" [+]="199 262 36 26"
)
keys() {
  local token left top width height
  for token in "$@"; do
    read -r left top width height <<<"${CAP[$token]}"
    # weston passes the pointer on to its client in its own time: a click that arrives
    # before the client heard of the motion lands where the pointer was.
    xdotool mousemove --window "$OUTPUT" $((LEFT + left * 2 + width)) $((TOP + top * 2 + height)) sleep 0.2 click 1
  done
}
keys 1 + 2 =
expect 1 + 2 =
poll shows || fail "keys clicked through weston did not work as kalvex-keys' do"

# The keyboard reaches the calculator through the compositor too: 3*4= and STO 1 (Space is
# SHIFT, r is RCL), so register 1 holds 12.
xdotool type "3*4= r1"
expect 1 + 2 = 3 "*" 4 = SHIFT RCL 1
poll shows || fail "keys typed through weston did not work as kalvex-keys' do"

# A second start finds the first and gives way without touching the state file.
# The first one saves a second after its last key: that save is let happen first (the
# file unchanged for longer than the delay), or a slow second start would see it.
stamp() { stat -c '%Y.%y %s' "$STATE_FILE"; md5sum <"$STATE_FILE"; }
was=$(stamp)
for _ in 1 2 3 4 5 6 7 8; do
  sleep 1.5
  now=$(stamp)
  [ "$now" = "$was" ] && break
  was=$now
done
before=$(stamp)
status=0
"${CALCULATOR[@]}" >/dev/null 2>&1 || status=$?
[ "$status" -eq 255 ] || fail "a second start on Wayland exits with $status, not 255"
after=$(stamp)
[ "$before" = "$after" ] || fail "a second start touched the state file"

# SIGTERM (a logout, a system shut-down) closes like the close button: the state is saved.
kill -TERM "$APP_PID"
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" -eq 0 ] || fail "SIGTERM ended the calculator with status $status: $(cat "$WORK/app.log")"
cp "$STATE_FILE" "$WORK/saved"
shown=$("$KEYS" --state "$WORK/saved" RCL 1 | sed -n 3p)
[ "$shown" = "x=12" ] || fail "register 1 saved on SIGTERM recalls $shown, not x=12"

# The next start comes back to the same picture, and OFF typed on the keyboard closes it.
cp "$STATE_FILE" "$WORK/saved"
"$KEYS" --screen 480x640 --state "$WORK/saved" --screenshot "$WORK/expected.png" >/dev/null
"${CALCULATOR[@]}" >"$WORK/app.log" 2>&1 &
APP_PID=$!
poll found || fail "no calculator window after SIGTERM: $(cat "$WORK/app.log")"
poll shows || fail "the restarted calculator does not show the saved state"
xdotool key ctrl+q
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" -eq 0 ] || fail "OFF ended the calculator with status $status: $(cat "$WORK/app.log")"
[ "$(stat -c %s "$STATE_FILE")" -eq 680 ] || fail "the state file is not 680 bytes after OFF"
# With the libraries of a private folder ahead of the system's (LD_LIBRARY_PATH), the
# window appears and OFF closes it with status 0; `what` names what is missing, for the messages.
opens_without() {
  local folder=$1 what=$2
  env -u DISPLAY WAYLAND_DISPLAY="$SOCKET" SDL_VIDEODRIVER=wayland LD_LIBRARY_PATH="$folder" "$KALVEX" \
    >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  poll found || fail "no calculator window on Wayland without $what: $(cat "$WORK/app.log")"
  xdotool key ctrl+q
  status=0
  wait "$APP_PID" || status=$?
  APP_PID=""
  [ "$status" -eq 0 ] || fail "without $what OFF ended the calculator with status $status: $(cat "$WORK/app.log")"
}
# On Wayland nothing of X is needed.
opens_without "$WORK/no-xlib" Xlib
# Without OpenGL ES (libGLESv2 unloadable) desktop GL draws it instead.
mkdir "$WORK/no-gles"
: >"$WORK/no-gles/libGLESv2.so.2"
opens_without "$WORK/no-gles" "OpenGL ES"
echo "Wayland smoke test passed"
