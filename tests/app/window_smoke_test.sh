#!/bin/bash
# The real window under a private Xvfb, driven with X events and compared pixel for pixel
# with what kalvex-keys draws for the same keys.
#
# Also: failures before any window, the unsupported-screen message box, a worker search,
# the timed message, Ctrl+R, typing, copy and paste, F1, a second start, OFF, a width
# without a layout, and the panel (F2, its pages, Ctrl+Shift+C, Ctrl+Shift+V, Ctrl+S, the
# tape file).
# With a third argument, the PNG writer of the tests: skins and an icon of the user's that
# would hold or exhaust the start.
# Usage: window_smoke_test.sh build/kalvex build/kalvex-keys [build/tests/kalvex-png-bomb], or
# the installed programs (/usr/bin/kalvex /usr/bin/kalvex-keys), which must use the files
# installed under share/.
set -euo pipefail

KALVEX=$1
KEYS=$2
BOMB=${3:-}
source "$(dirname "$0")/x_session.sh"

unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

# ---- The command line, before any display exists. ----
usage=$("$KALVEX" --help) || fail "--help fails"
[[ "$usage" == *"--screen WxH"* ]] || fail "--help does not describe --screen"
version=$("$KALVEX" --version) || fail "--version fails"
[[ "$version" == *"Kalvex SE"* ]] || fail "--version does not name the program"
for bad in "--bogus" "--screen 100x100" "--screen" "extra"; do
  status=0
  # shellcheck disable=SC2086
  "$KALVEX" $bad 2>"$WORK/err" || status=$?
  [ "$status" -eq 2 ] || fail "'kalvex $bad' exits with $status, not 2"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "'kalvex $bad' does not say why in one line"
done
# X is the display this machine lacks; a console graphics device must not stand in for it.
status=0
SDL_VIDEODRIVER=x11 "$KALVEX" 2>"$WORK/err" || status=$?
[ "$status" -eq 1 ] || fail "without a display kalvex exits with $status, not 1"
grep -q "no display" "$WORK/err" || fail "without a display kalvex does not say so"
[ ! -e "$STATE_FILE" ] || fail "a start that could not run wrote the state file"

# ---- A private X server at 24 bits, so captured pixels are exact. ----
start_xvfb 1280x1024

# Without Xlib (a broken one ahead of the system's) the window cannot open on X: said with
# the library and its package, status 1, nothing written; before, the loader refused the
# program itself (status 127).
mkdir "$WORK/no-xlib"
: >"$WORK/no-xlib/libX11.so.6"
status=0
LD_LIBRARY_PATH="$WORK/no-xlib" "$KALVEX" 2>"$WORK/err" || status=$?
[ "$status" -eq 1 ] || fail "without Xlib kalvex exits with $status, not 1: $(cat "$WORK/err")"
grep -qF "X11 needs libX11.so.6 (Debian package libx11-6), which cannot be loaded" "$WORK/err" ||
  fail "without Xlib kalvex says: $(cat "$WORK/err")"
[ ! -e "$STATE_FILE" ] || fail "a start without Xlib wrote the state file"

# An unsupported screen is also said in a message box, which OK closes.
status=0
"$KALVEX" --screen 100x100 2>"$WORK/err" &
BOX_PID=$!
box_shown() {
  BOX=$(xwininfo -root -tree | grep -o '0x[0-9a-f]* "Kalvex SE"' | head -1 | cut -d' ' -f1)
  [ -n "$BOX" ]
}
poll box_shown || fail "an unsupported screen showed no message box"
box_closed() {
  xdotool windowfocus "$BOX" key Return 2>/dev/null || true
  ! kill -0 "$BOX_PID" 2>/dev/null
}
poll box_closed || fail "the message box did not close on Return"
wait "$BOX_PID" || status=$?
[ "$status" -eq 2 ] || fail "an unsupported screen under a display exits with $status, not 2"
grep -q "unsupported screen" "$WORK/err" || fail "an unsupported screen is not named on standard error"
[ ! -e "$STATE_FILE" ] || fail "an unsupported screen wrote the state file"

# An X server without the core fonts SDL's message box draws with (a minimal system's): the
# box cannot appear, so standard error says the message and that the box failed, and the
# exit status stays the same. (zenity, where installed, would show the box by itself.)
if ! command -v zenity >/dev/null 2>&1; then
  Xvfb -displayfd 3 -fp built-ins -screen 0 640x480x24 -nolisten tcp 3>"$WORK/bare-display" 2>"$WORK/bare-xvfb.log" &
  BARE_PID=$!
  poll test -s "$WORK/bare-display" || fail "the X server without fonts did not start: $(cat "$WORK/bare-xvfb.log")"
  status=0
  DISPLAY=":$(head -1 "$WORK/bare-display")" timeout 60 "$KALVEX" --screen 100x100 2>"$WORK/err" || status=$?
  kill "$BARE_PID" 2>/dev/null || true
  [ "$status" -eq 2 ] || fail "an unsupported screen without a message box exits with $status, not 2"
  grep -q "unsupported screen" "$WORK/err" || fail "a message that could not be shown in a box is not on standard error"
  grep -q "could not be shown in a window" "$WORK/err" || fail "a message box that failed is not said on standard error"
fi

# Skins and an icon of the user's that would hold or exhaust the start: a FIFO as the face
# (opened as a file, it would wait for a writer for good) and a 32 kB PNG of 16384x16384 as
# the icon (a gigabyte once decoded). The window appears all the same, drawn with the built
# skins, in little memory; its display and standard error say why.
if [ -n "$BOMB" ]; then
  own="$XDG_STATE_HOME/kalvex-se/skins"
  mkdir -p "$own/kalv192" "$own/icons"
  mkfifo "$own/kalv192/501.png"
  "$BOMB" "$own/icons/48.png" 16384 16384
  "$KALVEX" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  WINDOW=$(calculator_window) || fail "no window with the user's FIFO and bomb: $(cat "$WORK/app.log")"
  peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$APP_PID/status")
  [ "$peak" -lt 204800 ] || fail "the window with a bomb as its icon peaked at $peak kB"
  grep -qF "your skins in $own are not used (kalv192/501.png: it is not a regular file)" "$WORK/app.log" ||
    fail "a FIFO among the user's skins is not named: $(cat "$WORK/app.log")"
  grep -qF "the icon $own/icons/48.png is not used: its picture of 16384x16384 is larger than 512x512" "$WORK/app.log" ||
    fail "a bomb as the icon is not named: $(cat "$WORK/app.log")"
  # The built face around a display that says so (not the fresh start's 0.00).
  "$KEYS" --screen 480x640 --screenshot "$WORK/expected.png" >/dev/null
  import -window "$WINDOW" "$WORK/window.png" 2>/dev/null
  part_differs() {
    convert "$WORK/window.png" -crop "$1" +repage "$WORK/window-part.png"
    convert "$WORK/expected.png" -crop "$1" +repage "$WORK/expected-part.png"
    [ "$(compare -metric AE "$WORK/window-part.png" "$WORK/expected-part.png" null: 2>&1)" != 0 ]
  }
  ! part_differs 480x500+0+88 || fail "the window with the user's skins refused is not drawn with the built ones"
  part_differs 412x66+40+20 || fail "the window's display does not say that the user's skins are not used"
  xdotool windowfocus --sync "$WINDOW" key ctrl+q
  status=0
  wait "$APP_PID" || status=$?
  APP_PID=""
  [ "$status" -eq 0 ] || fail "the window with the user's skins refused ended with $status"
  # What follows starts from nothing of this.
  rm -rf "$XDG_STATE_HOME/kalvex-se" "$XDG_CONFIG_HOME/kalvex-se"
fi

# F1 goes to the desktop's browser; this one only notes the page it was given. No other
# viewer a machine has installed may get the page first.
mkdir -p "$WORK/data"
: >"$WORK/mailcap"
export XDG_DATA_HOME="$WORK/data" XDG_DATA_DIRS="$WORK/data" MAILCAPS="$WORK/mailcap"
printf '#!/bin/sh\necho "$@" >"%s/help-request"\n' "$WORK" >"$WORK/browser"
chmod +x "$WORK/browser"
export BROWSER="$WORK/browser"

"$KALVEX" >"$WORK/app.log" 2>&1 &
APP_PID=$!
WINDOW=$(calculator_window) || fail "no window appeared"
[ -s "$STATE_FILE" ] || fail "start-up did not save the state file"

# Cap rectangles of the keys used, in base units (left, top, width, height of the portrait
# KeyLayout rows); the 480x640 screen draws them twice as large.
declare -A CAP=(
  [N]="4 61 36 22" [I/YR]="43 61 36 22" [PV]="82 61 36 22" [FV]="160 61 36 22"
  [+/-]="4 154 36 26" [SHIFT]="4 190 36 26" [CLR]="4 226 36 26" [OFF]="4 262 36 26"
  [5]="121 190 36 26" [0]="82 262 36 26" [1]="82 226 36 26" [2]="121 226 36 26" [=]="160 262 36 26" [+]="199 262 36 26"
)
# Clicks each key at its centre with real X events; a number is keyed digit by digit.
keys() {
  local token left top width height digits
  for token in "$@"; do
    if [[ "$token" =~ ^[0-9]{2,}$ ]]; then
      mapfile -t digits < <(grep -o . <<<"$token")
      keys "${digits[@]}"
      continue
    fi
    read -r left top width height <<<"${CAP[$token]}"
    xdotool mousemove --window "$WINDOW" $((left * 2 + width)) $((top * 2 + height)) click 1
  done
}

# Keys go through the X server's test extension to the focused calculator, as a real
# keyboard's would; events sent to a window directly carry no time and may be dropped.
press() { xdotool windowfocus --sync "$WINDOW" key "$@"; }
typein() { xdotool windowfocus --sync "$WINDOW" type "$1"; }

# The display area of the portrait layout (DisplayRect 20,10 to 226,43, × 2).
AREA=412x66+40+20
capture() { import -window "$WINDOW" "$WORK/window.png" 2>/dev/null; }
differing() { compare -metric AE "$1" "$2" null: 2>&1; }
# True once the window shows what kalvex-keys draws after the same keys from a fresh start.
shows() { capture && [ "$(differing "$WORK/window.png" "$WORK/expected.png")" = "0" ]; }
expect() {
  "$KEYS" --screen 480x640 --screenshot "$WORK/expected.png" "$@" >/dev/null
}

keys 1 + 2 =
expect 1 + 2 =
convert "$WORK/expected.png" -crop "$AREA" +repage "$WORK/expected-display.png"
same_display() {
  capture || return 1
  convert "$WORK/window.png" -crop "$AREA" +repage "$WORK/window-display.png"
  [ "$(differing "$WORK/window-display.png" "$WORK/expected-display.png")" = "0" ]
}
poll same_display || fail "the window's display differs from kalvex-keys' after 1 + 2 ="
# The released keys are drawn back as well: the whole window matches too.
[ "$(differing "$WORK/window.png" "$WORK/expected.png")" = "0" ] ||
  fail "the window differs from kalvex-keys' picture outside the display"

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
"$KALVEX" >/dev/null 2>&1 || status=$?
[ "$status" -eq 255 ] || fail "a second start exits with $status, not 255"
after=$(stamp)
[ "$before" = "$after" ] || fail "a second start touched the state file"

# The rate search runs on the worker thread, whose result reaches the window as a redraw.
SEQUENCE=(1 + 2 "=" CLR 10 N 100 +/- PV 200 FV I/YR)
keys "${SEQUENCE[@]:4}"
expect "${SEQUENCE[@]}"
poll shows || fail "the searched I/YR did not reach the window as kalvex-keys draws it"

# CLEAR ALL shows the payment reminder until the one-second timer ends it.
SEQUENCE+=(SHIFT CLR)
keys SHIFT CLR
expect "${SEQUENCE[@]}" tick
poll shows || fail "the timed message did not end as kalvex-keys' tick ends it"

# Ctrl+R turns the window to landscape and back; the calculation stays as it was.
size_is() { [ "$(xdotool getwindowgeometry "$WINDOW" | grep -o '[0-9]*x[0-9]*$')" = "$1" ]; }
keys 5
press ctrl+r
poll size_is 640x428 || fail "Ctrl+R did not turn the window to landscape"
press ctrl+r
poll size_is 480x588 || fail "Ctrl+R did not turn the window back to portrait"
expect "${SEQUENCE[@]}" tick 5
poll shows || fail "turning the window lost the number being keyed"

# Typed keys are taps; Ctrl+C copies the value and Ctrl+V types it back after Esc (CLR).
SEQUENCE+=(tick 5 CLR 3 "*" 4 "=")
press Escape
typein "3*4="
expect "${SEQUENCE[@]}"
poll shows || fail "typing 3*4= did not work as the keys do"
press ctrl+c Escape ctrl+v
SEQUENCE+=(CLR 1 2)
expect "${SEQUENCE[@]}"
poll shows || fail "the copied value did not come back with Ctrl+V"

# Keys, then undo steps, through the window: the display is what kalvex-keys shows for the
# same tokens, since both run the same key session. An undo leaves no number half keyed.
SEQUENCE+=(CLR 4000 CFJ undo 18)
press Escape
typein "4000j"
press ctrl+z
typein "18"
expect "${SEQUENCE[@]}"
poll shows || fail "4000 CFj, Ctrl+Z, 18 does not show 18 as kalvex-keys does"
SEQUENCE+=(CLR 2 + 3 CLR undo 4 =)
press Escape
typein "2+3"
press Escape ctrl+z
typein "4="
expect "${SEQUENCE[@]}"
poll shows || fail "2 + 3 CLR, Ctrl+Z, 4 = does not show 6.00 as kalvex-keys does"
printf '1,234.5' | xclip -selection clipboard -i
SEQUENCE+=(CLR paste:1,234.5 SHIFT RCL 9 undo)
press Escape ctrl+v space r 9 ctrl+z
expect "${SEQUENCE[@]}"
poll shows || fail "a paste, STO 9, Ctrl+Z does not show the pasted value as kalvex-keys does"
# A paste that is no text (the overlong bytes of "12") is refused with its reason.
printf '\xC0\xB1\xC0\xB2' | xclip -selection clipboard -i
SEQUENCE+=(paste:\\xC0\\xB1\\xC0\\xB2)
press ctrl+v
expect "${SEQUENCE[@]}"
poll shows || fail "pasted bytes that are no UTF-8 were not refused as kalvex-keys refuses them"
SEQUENCE+=(CLR)
press Escape
# A copy of 4 MB (sent in pieces) is refused as too long, not as nothing; a picture as no
# text.
head -c 4000000 /dev/zero | tr '\0' '7' | xclip -selection clipboard -i
SEQUENCE+=("paste:$(head -c 4097 /dev/zero | tr '\0' '7')")
press ctrl+v
expect "${SEQUENCE[@]}"
poll shows || fail "a 4 MB paste was not refused as over 4096 characters"
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR' | xclip -selection clipboard -t image/png -i
SEQUENCE+=(CLR 'paste:\x00')
press Escape ctrl+v
expect "${SEQUENCE[@]}"
poll shows || fail "a picture on the clipboard was not refused as no text"
SEQUENCE+=(CLR)
press Escape

press F1
# An installed calculator opens the page installed beside it under share/.
HELP_PAGE=".*/kalvex-se\.html"
INSTALLED=$(cd "$(dirname "$KALVEX")/.." && pwd)/share/kalvex-se
if [ -d "$INSTALLED" ]; then HELP_PAGE="$INSTALLED/help/kalvex-se\.html"; fi
help_requested() { grep -q "^file://$HELP_PAGE#Main_Contents$" "$WORK/help-request" 2>/dev/null; }
poll help_requested || fail "F1 did not open the help page ${HELP_PAGE} at its main contents: $(cat "$WORK/help-request" 2>/dev/null)"

# Ctrl+/ keeps the key map up: the keypad's letters, and over the display the window's own
# keys (F1, F2, the Ctrl shortcuts) on their dark box; Ctrl+/ again takes it away.
commonest_colour() { convert "$WORK/window.png" -crop "$1" +repage -format %c histogram:info:- | sort -rn | head -1 | grep -o '#[0-9A-F]\{6\}'; }
legend_shown() { capture && [ "$(commonest_colour 440x90+20+14)" = "#202020" ]; }
press ctrl+slash
poll legend_shown || fail "the key map does not list the window's keys over the display"
press ctrl+slash
legend_gone() { capture && [ "$(commonest_colour 440x90+20+14)" != "#202020" ]; }
poll legend_gone || fail "Ctrl+/ again did not take the key map away"

keys OFF
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" -eq 0 ] || fail "OFF ended the calculator with status $status: $(cat "$WORK/app.log")"
[ "$(stat -c %s "$STATE_FILE")" -eq 680 ] || fail "the state file is not 680 bytes after OFF"

# The next start holds the lock again. A window of any size shows the picture whole at the
# largest whole scale that fits, centred and drawn at that size; no size closes the
# calculator or clears its calculation.
"$KALVEX" >"$WORK/app.log" 2>&1 &
APP_PID=$!
WINDOW=$(calculator_window) || fail "no window after OFF"
typein "7+8"
# The window's part the picture fills (WxH+X+Y) matches kalvex-keys' picture at that scale.
shows_at() {
  capture || return 1
  convert "$WORK/window.png" -crop "$1" +repage "$WORK/window-part.png"
  [ "$(differing "$WORK/window-part.png" "$WORK/expected.png")" = "0" ]
}
xdotool windowsize "$WINDOW" 300 588
"$KEYS" --screen 480x640 --scale 1 --screenshot "$WORK/expected.png" 7 + 8 >/dev/null
poll shows_at 240x294+30+147 || fail "a 300x588 window does not show the picture whole at 1x, centred"
# At the screen's corner, so the capture is not cut off at its edge.
xdotool windowmove --sync "$WINDOW" 0 0 windowsize "$WINDOW" 1000 1000
"$KEYS" --screen 480x640 --scale 3 --screenshot "$WORK/expected.png" 7 + 8 >/dev/null
poll shows_at 720x882+140+59 || fail "a 1000x1000 window does not show the picture at 3x, centred"
typein "="
"$KEYS" --screen 480x640 --scale 3 --screenshot "$WORK/expected.png" 7 + 8 = >/dev/null
poll shows_at 720x882+140+59 || fail "the calculation did not survive the window's sizes"
xdotool windowsize "$WINDOW" 480 588
expect 7 + 8 =
poll shows || fail "back at 480x588 the window does not show the picture as kalvex-keys draws it"
kill -0 "$APP_PID" || fail "a window size ended the calculator"

# ---- The panel. ----
# F2 opens it beside the picture and the window grows by its width; the whole window is
# what kalvex-keys --panel draws for the same keys. Ctrl+Shift+Delete empties the tape the
# first run left, so both tapes hold the same lines.
xdotool windowmove --sync "$WINDOW" 700 0
press F2
poll size_is 992x588 || fail "F2 did not widen the window for the panel"
# At 700 on the 1280-pixel screen, the wider window would reach past its right edge: it
# moves left so that the whole panel stays in reach.
on_screen() {
  local x
  x=$(xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Position: \([0-9-]*\),.*/\1/p')
  [ -n "$x" ] && [ "$x" -ge 0 ] && [ $((x + 992)) -le 1280 ]
}
poll on_screen || fail "the widened window reaches past the screen: $(xdotool getwindowgeometry "$WINDOW" | tr '\n' ' ')"
press ctrl+shift+Delete Escape
typein "7+8="
"$KEYS" --panel tape --screenshot "$WORK/expected.png" CLR 7 + 8 = >/dev/null
poll shows || fail "the tape page differs from kalvex-keys --panel tape"
# The page tabs are clicked: the schedule of a loan keyed now, as kalvex-keys draws it.
TVM=(12 N 6 I/YR 1000 PV 0 FV PMT)
typein "12n6i1000v0fp"
xdotool mousemove --window "$WINDOW" 646 15 click 1
"$KEYS" --panel schedule --screenshot "$WORK/expected.png" CLR 7 + 8 = "${TVM[@]}" >/dev/null
poll shows || fail "the schedule page differs from kalvex-keys --panel schedule"
# Ctrl+Shift+C copies the page shown as the same TSV kalvex-keys prints.
copied() { xclip -o -selection clipboard 2>/dev/null; }
copied_is() { [ "$(copied)" = "$1" ]; }
press ctrl+shift+c
poll copied_is "$("$KEYS" --schedule "${TVM[@]}")" || fail "Ctrl+Shift+C did not copy the schedule's TSV: $(copied | head -3)"
# The pages by key too: Ctrl+4 the registers, Ctrl+PgUp back one, Ctrl+PgDn on one.
press ctrl+4 ctrl+shift+c
poll copied_is "$("$KEYS" --registers CLR 7 + 8 = "${TVM[@]}")" || fail "Ctrl+4 did not show the registers: $(copied | head -3)"
press ctrl+Prior ctrl+shift+c
poll copied_is "$("$KEYS" --flows "${TVM[@]}")" || fail "Ctrl+PgUp did not go back to the cash flows: $(copied | head -3)"
press ctrl+Next ctrl+Next ctrl+2 ctrl+shift+c
poll copied_is "$("$KEYS" --schedule "${TVM[@]}")" || fail "Ctrl+2 did not show the schedule: $(copied | head -3)"
# On the cash-flow page Ctrl+Shift+V appends a pasted column as flows, equal neighbours
# counted, as the keys would; Ctrl+Z takes the whole paste back.
xdotool mousemove --window "$WINDOW" 708 15 click 1
printf -- '-1000\n300\n300\n' | xclip -selection clipboard -i
press ctrl+shift+v ctrl+shift+c
FLOWS=$("$KEYS" --flows "${TVM[@]}" 1000 +/- CFJ 300 CFJ 2 SHIFT CFJ)
poll copied_is "$FLOWS" || fail "the pasted flows are not those the keys make: $(copied)"
# Ctrl+S saves the page as CSV under the name the panel offers, in the home folder (this one
# has no Documents folder), byte for byte what kalvex-keys --csv prints.
SAVED="$HOME/kalvex-flows.csv"
press ctrl+s Return
saved_is() { [ -f "$SAVED" ] && cmp -s "$SAVED" <("$KEYS" --csv --flows "$@"); }
poll saved_is "${TVM[@]}" 1000 +/- CFJ 300 CFJ 2 SHIFT CFJ || fail "Ctrl+S did not save the flows as CSV in $SAVED"
press ctrl+z ctrl+shift+c
poll copied_is "$(printf 'flow\tamount\tcount\tfirst period\tlast period')" || fail "Ctrl+Z did not take the paste back: $(copied)"
# Saved again, the file that exists is kept at the first Enter (Esc leaves it so; the tape's
# copy shows the keys were taken) and replaced after a second Enter.
press ctrl+s Return Escape
xdotool mousemove --window "$WINDOW" 535 15 click 1
press ctrl+shift+c
tape_copied() { [ "$(copied | head -1)" = "$(printf 'value\tlabel')" ]; }
poll tape_copied || fail "the tape tab did not show the tape: $(copied | head -1)"
saved_is "${TVM[@]}" 1000 +/- CFJ 300 CFJ 2 SHIFT CFJ || fail "the first Enter replaced $SAVED"
xdotool mousemove --window "$WINDOW" 708 15 click 1
press ctrl+s Return Return
poll saved_is "${TVM[@]}" || fail "a second Enter did not replace $SAVED with the emptied list"
# A bare name typed at the prompt is the CSV file it asks for.
press ctrl+s
xdotool windowfocus --sync "$WINDOW" key --repeat 40 BackSpace
typein "budget"
press Return
poll test -f "$HOME/budget.csv" || fail "a bare name typed at Ctrl+S was not saved as budget.csv: $(ls "$HOME")"
# F2 closes it and the window is the picture's size again.
press F2
poll size_is 480x588 || fail "F2 did not close the panel"
expect CLR 7 + 8 = "${TVM[@]}"
poll shows || fail "with the panel closed the window is not the picture kalvex-keys draws"
press ctrl+q
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" -eq 0 ] || fail "Ctrl+Q ended the calculator with status $status: $(cat "$WORK/app.log")"
[ "$(stat -c %s "$STATE_FILE")" -eq 680 ] || fail "the state file is not 680 bytes after Ctrl+Q"
# The tape is kept beside the state file, as tab-separated text.
grep -q "^15	\*$" "$WORK/state/kalvex-se/tape.tsv" || fail "the tape file does not hold the last result"

# ---- Nothing is lost, however the calculator ends. ----
# Register n's value in the file (R0..R9 are doubles from byte 72 on).
register_in_file() { od -An -t f8 -j $((72 + 8 * $1)) -N 8 "$STATE_FILE" | tr -d ' '; }
register_is() { [ "$(register_in_file "$1")" = "$2" ]; }
start_calculator() {
  "$KALVEX" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  WINDOW=$(calculator_window) || fail "no window for $1"
}
# Keys a value into register n and waits until the window shows it stored.
store() {
  typein "$1"
  press space r "$2"
  expect "$1" SHIFT RCL "$2"
  poll shows || fail "storing $1 in R$2 did not show"
}

# Saved a second after the last key, so even a kill leaves it on disk.
start_calculator "the save as you go"
store 1234 5
poll register_is 5 1234 || fail "the stored value was not saved a second after the key"
kill -KILL "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=""
register_is 5 1234 || fail "a killed calculator lost what was saved as it went"

# A marker left in the key store takes none of the user's own skins, and the start says
# what it kept.
mkdir -p "$WORK/config/kalvex-se/registry/Software/Orvane/Kalvex200SE-R" "$WORK/state/kalvex-se/skins/kalv096"
echo png >"$WORK/state/kalvex-se/skins/kalv096/501.png"
start_calculator "the install clean-up"
cleanup_said() { grep -q "kept your own skins kalv096" "$WORK/app.log"; }
poll cleanup_said || fail "the install clean-up did not say what it kept: $(cat "$WORK/app.log")"
[ -f "$WORK/state/kalvex-se/skins/kalv096/501.png" ] || fail "the install clean-up deleted the user's own skins"
[ ! -e "$WORK/config/kalvex-se/registry/Software/Orvane/Kalvex200SE-R" ] || fail "the install marker was not removed"
rm -rf "$WORK/state/kalvex-se/skins"
press ctrl+q
wait "$APP_PID" || fail "Ctrl+Q after the install clean-up ended with a failure: $(cat "$WORK/app.log")"
APP_PID=""

# Keying steadily, faster than a key a second, is saved as it goes: a kill after twelve
# values stored 0.4 s apart loses at most the last second's (a timer that started over at
# every key saved none of them).
start_calculator "the save pace"
for i in $(seq 1 12); do
  typein "$i r8"
  sleep 0.4
done
kill -KILL "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=""
paced=$(register_in_file 8)
[ "${paced%.*}" -ge 8 ] 2>/dev/null || fail "keying every 0.4 s, a kill lost more than the last second: R8 holds $paced of 12"

# The terminal closing (SIGHUP) saves on the way out, before the second is over.
start_calculator "SIGHUP"
store 777 6
kill -HUP "$APP_PID"
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" -eq 0 ] || fail "SIGHUP ended the calculator with status $status"
register_is 6 777 || fail "SIGHUP lost the last value"

# The display going away (logout, a dropped link) saves too, then ends with status 1.
start_calculator "the display's loss"
store 55 7
kill -KILL "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=""
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" -eq 1 ] || fail "losing the display ended the calculator with status $status: $(cat "$WORK/app.log")"
register_is 7 55 || fail "losing the display lost the last value"
grep -q "display went away" "$WORK/app.log" || fail "losing the display was not said"
echo "window smoke test passed"
