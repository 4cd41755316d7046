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
  WINDOW=$(calculator_window) || fail "no window appeared"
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

SCREEN_WIDTH=1280
SCREEN_HEIGHT=1024

# The title the window manager draws, as a desktop's tools read it.
title_is() { [ "$(LC_ALL=C.UTF-8 xprop -id "$WINDOW" _NET_WM_NAME)" = "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ]; }
# Started in the C locale (no LANG), as from a bare session or a service: the title still
# says P/YR and BEGIN/END, and follows them as they are keyed (1 SHIFT PMT, SHIFT MAR).
title_follows_settings() {
  poll title_is "Kalvex SE — 12 P/YR, END" ||
    fail "$1: the title drawn is not 'Kalvex SE — 12 P/YR, END': $(LC_ALL=C.UTF-8 xprop -id "$WINDOW" _NET_WM_NAME)"
  typein "1 p"
  poll title_is "Kalvex SE — 1 P/YR, END" || fail "$1: the title does not say 1 P/YR: $(LC_ALL=C.UTF-8 xprop -id "$WINDOW" _NET_WM_NAME)"
  typein " a"
  poll title_is "Kalvex SE — 1 P/YR, BEGIN" || fail "$1: the title does not say BEGIN: $(LC_ALL=C.UTF-8 xprop -id "$WINDOW" _NET_WM_NAME)"
  # Back as they were, for the pictures compared later.
  typein "12 p a"
  poll title_is "Kalvex SE — 12 P/YR, END" || fail "$1: the title did not follow the settings back"
}

# The window lies within the screen, its frame included: the client area where the X
# server has it (xwininfo; xdotool's position counts the frame twice under some managers)
# and the frame's extents the window manager announces.
within_screen() {
  local info x y width height left=0 right=0 top=0 bottom=0 extents
  info=$(xwininfo -id "$WINDOW") || return 1
  x=$(sed -n 's/.*Absolute upper-left X: *\([0-9-]*\).*/\1/p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *\([0-9-]*\).*/\1/p' <<<"$info")
  width=$(sed -n 's/^ *Width: *\([0-9]*\).*/\1/p' <<<"$info")
  height=$(sed -n 's/^ *Height: *\([0-9]*\).*/\1/p' <<<"$info")
  extents=$(xprop -id "$WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  if [ -n "$extents" ]; then IFS=, read -r left right top bottom <<<"$extents"; fi
  [ -n "$x" ] && [ -n "$y" ] && [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] &&
    [ $((x + width + right)) -le "$SCREEN_WIDTH" ] && [ $((y + height + bottom)) -le "$SCREEN_HEIGHT" ]
}

# One picture only: the keypad where the window places it (the panel beside it when open),
# and the case's colour everywhere else. A picture left from an earlier size would show as
# other colours outside.
one_picture() {
  local panel=$1 size width height wide scale left top draw background least panel_x
  size=$(window_size) || return 1
  width=${size%x*}
  height=${size#*x}
  wide=$((panel ? 496 : 240))
  scale=$((width / wide < height / 294 ? width / wide : height / 294))
  [ "$scale" -le 8 ] || scale=8
  [ "$scale" -ge 1 ] || scale=1
  left=$(((width - wide * scale) / 2))
  top=$(((height - 294 * scale) / 2))
  [ "$left" -ge 0 ] || left=0
  [ "$top" -ge 0 ] || top=0
  import -window "$WINDOW" "$WORK/window.png" 2>/dev/null || return 1
  background=$(convert "$WORK/window.png" -format "%[pixel:p{$((left + 1)),$((top + 147 * scale))}]" info:)
  draw="rectangle $left,$top $((left + 240 * scale - 1)),$((top + 294 * scale - 1))"
  if [ "$panel" -eq 1 ]; then
    least=$((width < 128 * scale ? width : 128 * scale))
    panel_x=$((left + 240 * scale < width - least ? left + 240 * scale : width - least))
    draw="$draw rectangle $panel_x,0 $((width - 1)),$((height - 1))"
  fi
  [ "$(convert "$WORK/window.png" -fill "$background" -draw "$draw" -format %k info:)" = 1 ]
}

# Zoom steps past what the screen holds, the panel opened and closed at each size: after
# every step the whole window shows one picture and lies within the screen.
zoom_and_panel_steps() {
  local step panel=0
  for step in ctrl+minus ctrl+plus ctrl+plus ctrl+plus ctrl+plus F2 ctrl+minus ctrl+0 ctrl+plus F2 ctrl+0; do
    xdotool windowfocus --sync "$WINDOW" key "$step"
    [ "$step" = F2 ] && panel=$((1 - panel))
    poll one_picture "$panel" || fail "$1: after $step the window shows more than one picture (or none where it belongs): $(window_size)"
    poll within_screen || fail "$1: after $step the window reaches past the screen: $(xwininfo -id "$WINDOW" | tr '\n' ' ')"
    alive "$step under $1"
  done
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

start_calculator env -u LC_ALL -u LC_CTYPE -u LANG
title_follows_settings openbox
zoom_and_panel_steps openbox
stop_calculator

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
# F2 on the maximized window puts the panel inside it: the window stays maximized, within
# the screen, with one picture and the panel.
maximized_state() { xprop -id "$WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
xdotool windowfocus --sync "$WINDOW" key F2
poll one_picture 1 || fail "F2 on the maximized window does not show the picture and the panel alone"
maximized_state || fail "F2 took the maximized state away"
maximized || fail "F2 changed the maximized window's size to $(window_size)"
within_screen || fail "F2 on the maximized window took it past the screen: $(xwininfo -id "$WINDOW" | tr '\n' ' ')"
xdotool windowfocus --sync "$WINDOW" key F2
poll one_picture 0 || fail "F2 again on the maximized window did not leave the picture alone"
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
start_calculator env -u LC_ALL -u LC_CTYPE -u LANG
whole_screen() { [ "$(window_size)" = "1280x1024" ]; }
poll whole_screen || fail "matchbox did not give the window the screen (it is $(window_size))"
title_follows_settings matchbox
zoom_and_panel_steps matchbox
alive "a window manager that sizes the window itself"
typein "3*4="
poll shows_keys 3 "*" 4 = || fail "the window matchbox sized does not show 3 * 4 = at the scale that fits"
alive "a window manager that sizes the window itself"
stop_calculator
echo "window manager test passed"
