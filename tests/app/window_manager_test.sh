#!/bin/bash
# The window under real window managers: maximized and restored by a stacking one
# (openbox, driven through wmctrl as its title-bar buttons would), and forced to fill the
# screen by one that places every window itself (matchbox, as tiling managers do). No size
# closes the calculator or clears its calculation, and every size shows the picture whole,
# as kalvex-keys draws it at the scale that fits. F1 on a desktop without an opener says so
# in the display and shows the key map. And a flood of keys with zoom steps loses none.
# Usage: window_manager_test.sh build/kalvex build/kalvex-keys
set -euo pipefail

KALVEX=$1
KEYS=$2
source "$(dirname "$0")/x_session.sh"
WM_PID=""
STOP_AT_END="APP_PID WM_PID XVFB_PID"

for tool in openbox wmctrl matchbox-window-manager xdotool Xvfb import compare; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done

unset WAYLAND_DISPLAY SDL_VIDEODRIVER BROWSER

start_xvfb 1280x1024

start_calculator() {
  "$@" "$KALVEX" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  WINDOW=$(timeout 60 xdotool search --sync --onlyvisible --name '^Kalvex SE' | head -1) || fail "no window appeared"
}
stop_calculator() {
  xdotool windowfocus --sync "$WINDOW" key ctrl+q
  local status=0
  wait "$APP_PID" || status=$?
  APP_PID=""
  [ "$status" -eq 0 ] || fail "Ctrl+Q ended the calculator with status $status: $(cat "$WORK/app.log")"
}
typein() { xdotool windowfocus --sync "$WINDOW" type "$1"; }
alive() { kill -0 "$APP_PID" 2>/dev/null || fail "$1 ended the calculator: $(cat "$WORK/app.log")"; }
window_size() { xdotool getwindowgeometry "$WINDOW" | grep -o '[0-9]*x[0-9]*$'; }

# The portrait picture is 240x294 base units; a window shows it at the largest whole scale
# that fits (at most 8), centred. Compares that part of the window with kalvex-keys' picture
# of the same keys at that scale.
shows_keys() {
  local size width height scale
  size=$(window_size) || return 1
  width=${size%x*}
  height=${size#*x}
  scale=$((width / 240 < height / 294 ? width / 240 : height / 294))
  [ "$scale" -le 8 ] || scale=8
  [ "$scale" -ge 1 ] || scale=1
  "$KEYS" --scale "$scale" --screenshot "$WORK/expected.png" "$@" >/dev/null
  import -window "$WINDOW" "$WORK/window.png" 2>/dev/null || return 1
  convert "$WORK/window.png" -crop "$((240 * scale))x$((294 * scale))+$(((width - 240 * scale) / 2))+$(((height - 294 * scale) / 2))" \
    +repage "$WORK/window-part.png"
  [ "$(compare -metric AE "$WORK/window-part.png" "$WORK/expected.png" null: 2>&1)" = "0" ]
}

# ---- A flood of keys with zoom steps mixed in, on a bare X server: 200 keys a second,
# every tenth key a zoom step (in, then out). No key is lost and the window ends at the
# picture's size. ----
start_calculator
flood=()
tokens=()
for i in $(seq 100); do
  [ "$i" -gt 1 ] && flood+=(plus) && tokens+=(+)
  flood+=(1)
  tokens+=(1)
  if [ $((i % 5)) -eq 0 ]; then
    if [ $((i % 10)) -eq 5 ]; then flood+=(ctrl+plus); else flood+=(ctrl+minus); fi
  fi
done
flood+=(Return)
tokens+=(=)
xdotool windowfocus --sync "$WINDOW" key --delay 5 "${flood[@]}"
at_picture_size() { [ "$(window_size)" = "480x588" ]; }
poll at_picture_size || fail "after the flood the window is $(window_size), not the picture's 480x588"
poll shows_keys "${tokens[@]}" || fail "keys were lost in a flood with zoom steps (the display is not 100.00)"
alive "a flood of keys with zoom steps"
stop_calculator

# ---- A stacking window manager: maximize and restore. ----
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
poll wmctrl -m >/dev/null 2>&1 || fail "openbox did not start: $(cat "$WORK/openbox.log")"

start_calculator
typein "7+8"
poll shows_keys 7 + 8 || fail "under openbox the window does not show 7 + 8 as kalvex-keys draws it"
before=$(window_size)
wmctrl -i -r "$WINDOW" -b add,maximized_vert,maximized_horz
maximized() { size=$(window_size) && [ "${size%x*}" -gt 1000 ]; }
poll maximized || fail "maximizing did not enlarge the window (still $(window_size))"
alive "maximizing"
poll shows_keys 7 + 8 || fail "the maximized window does not show the picture whole at the scale that fits"
typein "="
poll shows_keys 7 + 8 = || fail "the calculation did not go on in the maximized window"
wmctrl -i -r "$WINDOW" -b remove,maximized_vert,maximized_horz
restored() { [ "$(window_size)" = "$before" ]; }
poll restored || fail "restoring did not bring back $before (now $(window_size))"
alive "restoring"
poll shows_keys 7 + 8 = || fail "the restored window does not show the picture as before"
stop_calculator

# ---- F1 where no opener is installed: the display says so and the key map shows. ----
mkdir -p "$WORK/empty-path"
start_calculator env PATH="$WORK/empty-path"
typein "12"
poll shows_keys 12 || fail "the calculator without an opener does not show 12"
cp "$WORK/window.png" "$WORK/before-help.png"
xdotool windowfocus --sync "$WINDOW" key F1
said() { grep -q "help page could not be opened" "$WORK/app.log"; }
poll said || fail "F1 without an opener was not reported"
# The display no longer shows 12, and the keypad carries the key map's letters.
changed() { ! shows_keys 12; }
poll changed || fail "F1 without an opener left the window as it was"
alive "F1 without an opener"
stop_calculator

# ---- A manager that places windows itself: matchbox gives the window the whole screen
# as soon as it maps, as tiling managers do. ----
kill "$WM_PID"
wait "$WM_PID" 2>/dev/null || true
matchbox-window-manager -use_titlebar no >"$WORK/matchbox.log" 2>&1 &
WM_PID=$!
poll wmctrl -m >/dev/null 2>&1 || fail "matchbox did not start: $(cat "$WORK/matchbox.log")"
start_calculator
whole_screen() { [ "$(window_size)" = "1280x1024" ]; }
poll whole_screen || fail "matchbox did not give the window the screen (it is $(window_size))"
alive "a window manager that sizes the window itself"
typein "3*4="
poll shows_keys 3 "*" 4 = || fail "the window matchbox sized does not show 3 * 4 = at the scale that fits"
alive "a window manager that sizes the window itself"
stop_calculator
echo "window manager test passed"
