#!/bin/bash
# The schedule to hand a client, in the real window under a private Xvfb: the settings kept
# beside the state file (first payment's date, the balance closed) shown in the panel as
# kalvex-keys draws them; Ctrl+P writes the page as a PDF, read back with pdftotext and
# pdfinfo; cairo is loaded only then; Ctrl+Shift+P hands the same pages to a stand-in lp on
# PATH that records them, the keys going on while lp takes its time; F3 switches the schedule
# to one row per year; closing keeps the settings.
# Usage: schedule_print_test.sh build/kalvex build/kalvex-keys
set -euo pipefail

KALVEX=$1
KEYS=$2
source "$(dirname "$0")/x_session.sh"

unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
# Dates and paper as in the C locale: ISO 8601 and A4.
export LC_ALL=C.UTF-8
start_xvfb 1280x1024

# lp as CUPS would take a job: the arguments and the document recorded; it answers once the
# test lets it (a print system slow to answer).
mkdir -p "$WORK/bin" "$HOME/Documents"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/lp-args"\ncat > "%s/lp-input"\nwhile [ ! -e "%s/lp-go" ]; do sleep 0.05; done\necho "request id is Desk-1 (1 file(s))"\n' \
  "$WORK" "$WORK" "$WORK" >"$WORK/bin/lp"
chmod +x "$WORK/bin/lp"
export PATH="$WORK/bin:$PATH"

# The loan is in the state, the schedule's settings beside it.
LOAN=(360 N 6.5 I/YR 300000 PV 0 FV PMT)
mkdir -p "$(dirname "$STATE_FILE")"
"$KEYS" --state "$STATE_FILE" "${LOAN[@]}" >/dev/null
SETTINGS="$(dirname "$STATE_FILE")/schedule.tsv"
printf 'schedule settings\nfirst date\t2024-01-31\nyears\tloan\nclose balance\ton\nview\tperiods\n' >"$SETTINGS"

"$KALVEX" >"$WORK/app.log" 2>&1 &
APP_PID=$!
WINDOW=$(calculator_window) || fail "no window appeared"
press() { xdotool windowfocus --sync "$WINDOW" key "$@"; }
typein() { xdotool windowfocus --sync "$WINDOW" type "$1"; }
title_says() { LC_ALL=C.UTF-8 xprop -id "$WINDOW" _NET_WM_NAME | grep -q "$1"; }
capture() { import -window "$WINDOW" "$WORK/window.png" 2>/dev/null; }
shows() { capture && [ "$(compare -metric AE "$WORK/window.png" "$WORK/expected.png" null: 2>&1)" = "0" ]; }
cairo_loaded() { grep -q 'libcairo' "/proc/$APP_PID/maps"; }

cairo_loaded && fail "cairo is loaded before any PDF is made"

# Ctrl+2: the schedule page, dated and closed, as kalvex-keys draws it with the same settings.
press ctrl+2
"$KEYS" --panel schedule --close-balance --first-date 2024-01-31 --screenshot "$WORK/expected.png" "${LOAN[@]}" CLR >/dev/null
poll shows || fail "the schedule page differs from kalvex-keys --panel schedule with the same settings"

# Ctrl+P names the PDF in the panel; Enter takes the name offered.
PDF="$HOME/Documents/kalvex-schedule.pdf"
press ctrl+p Return
poll test -s "$PDF" || fail "Ctrl+P did not write $PDF: $(cat "$WORK/app.log")"
cairo_loaded || fail "cairo is not loaded after a PDF was made"
pdfinfo "$PDF" | grep -q '^Pages: *7$' || fail "the PDF has $(pdfinfo "$PDF" | grep Pages), not 7"
pdftotext -layout "$PDF" "$WORK/window.txt"
"$KEYS" --pdf "$WORK/keys.pdf" --close-balance --first-date 2024-01-31 "${LOAN[@]}" >/dev/null 2>&1
pdftotext -layout "$WORK/keys.pdf" "$WORK/keys.txt"
# The same pages as kalvex-keys --pdf makes, but for the day each was made.
diff <(grep -v 'made 20' "$WORK/window.txt") <(grep -v 'made 20' "$WORK/keys.txt") >"$WORK/pdf.diff" ||
  fail "the window's PDF differs from kalvex-keys --pdf: $(head -20 "$WORK/pdf.diff")"
grep -q '360 *2053-12-31 *−1,900.91 *−10.24 *−1,890.67 *0.00' "$WORK/window.txt" || fail "the closing payment is not in the PDF"
[ "$(grep -c 'Period *Date *Payment *Interest *Principal *Balance' "$WORK/window.txt")" -eq 7 ] ||
  fail "the column heads are not on every page"

# Ctrl+Shift+P: the same pages to lp.
press ctrl+shift+p
poll test -s "$WORK/lp-input" || fail "Ctrl+Shift+P gave lp nothing"
[ "$(head -1 "$WORK/lp-args")" = "-t" ] && [ "$(sed -n 2p "$WORK/lp-args")" = "Kalvex SE — amortization schedule" ] ||
  fail "lp was given: $(cat "$WORK/lp-args")"
pdftotext -layout "$WORK/lp-input" "$WORK/printed.txt"
diff <(grep -v 'made 20' "$WORK/window.txt") <(grep -v 'made 20' "$WORK/printed.txt") >/dev/null ||
  fail "the printed pages differ from the PDF's"
# lp has not answered yet, and the calculator still takes keys: SHIFT MAR to BEGIN and back,
# well before lp's 30 seconds would be up.
typein " a"
POLL_SECONDS=15 poll title_says "12 P/YR, BEGIN" || fail "while lp was busy the keys did nothing: $(LC_ALL=C.UTF-8 xprop -id "$WINDOW" _NET_WM_NAME)"
typein " a"
poll title_says "12 P/YR, END" || fail "the second SHIFT MAR did not go back to END"
touch "$WORK/lp-go"

# F3: one row per year, and the next PDF says so.
press F3
rm -f "$PDF"
press ctrl+p Return
poll test -s "$PDF" || fail "Ctrl+P after F3 did not write $PDF"
pdftotext -layout "$PDF" "$WORK/years.txt"
grep -q 'Year *Periods *First date *Last date' "$WORK/years.txt" || fail "F3 did not switch to the year view"
grep -q '^year 30 *349–360 *2053-01-31 *2053-12-31' "$WORK/years.txt" || fail "the year view lacks year 30"

# Closing saves the settings as they are now, beside the state.
press ctrl+q
wait "$APP_PID" || fail "closing the calculator failed: $(cat "$WORK/app.log")"
APP_PID=""
grep -q $'^view\tyears$' "$SETTINGS" || fail "the year view was not kept: $(cat "$SETTINGS")"
grep -q $'^first date\t2024-01-31$' "$SETTINGS" || fail "the first date was not kept: $(cat "$SETTINGS")"
echo "schedule print: ok"
