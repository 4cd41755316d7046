#!/bin/sh
# Draws the README's pictures of the panel, docs/panel-PAGE.png, one for each page, with
# kalvex-keys --panel PAGE after keys that give the page something to show:
#   tape       a sum stored in R1, a 30-year mortgage, its first year by AMORT, an error
#   schedule   the same mortgage (360 N, 6 I/YR, 100000 PV, 0 FV, PMT)
#   schedule-dated  ... to hand a client: dated from 2025-02-01, its balance closed
#   flows      -1000, 300 three times, 500: IRR/YR, then NPV at 10 %
#   registers  the mortgage, R1, M and three statistics points
#   statistics five two-variable points, one taken out again with Σ−
#   chart-schedule   the mortgage's balance chart, period 61 chosen
#   chart-flows      the NPV profile of -1000, 2300, -1320 (two rates, 10 % and 20 %)
#   chart-statistics the five points' scatter plot and regression line
#   jobs       three jobs beside the calculator's own, in a state folder made for the picture:
#              a mortgage (the one in use), a project's flows and a sample of prices
# Run it from the repository after `make build` (or give the driver: scripts/panel-screenshots.sh PATH).
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
KEYS=${1:-$ROOT/build/kalvex-keys}
MORTGAGE="360 N 6 I/YR 100000 PV 0 FV PMT"

draw() {
  page=$1
  name=$2
  shift 2
  "$KEYS" --screen 480x640 --panel "$page" --screenshot "$ROOT/docs/panel-$name.png" "$@" >/dev/null
  echo "docs/panel-$name.png"
}

draw tape tape "12 SHIFT PMT 1250 + 380 - 95.5 = SHIFT RCL 1 $MORTGAGE SHIFT FV = = = 1 / 0 = CLR RCL 1 >M"
draw schedule schedule "$MORTGAGE"
draw schedule schedule-dated --close-balance --first-date 2025-02-01 "$MORTGAGE"
draw flows flows "1 SHIFT PMT 1000 +/- CFJ 300 CFJ 3 SHIFT CFJ 500 CFJ SHIFT CST 10 I/YR SHIFT PRC"
draw registers registers "$MORTGAGE 1534.5 SHIFT RCL 1 250 >M 3 S+ 5 S+ 10 S+"
POINTS="1 INPUT 2.1 S+ 2 INPUT 3.9 S+ 3 INPUT 6.2 S+ 4 INPUT 8 S+ 5 INPUT 9.7 S+ 9 INPUT 1 S+ 9 INPUT 1 SHIFT S+"
draw statistics statistics "$POINTS"
draw schedule chart-schedule --chart --row 66 "$MORTGAGE"
draw flows chart-flows --chart "1 SHIFT PMT 1000 +/- CFJ 2300 CFJ 1320 +/- CFJ SHIFT CST 5 I/YR"
draw statistics chart-statistics --chart "$POINTS"
# The jobs live in a state folder of their own, made here and removed after.
STATE=$(mktemp -d)
trap 'rm -rf "$STATE"' EXIT
export XDG_STATE_HOME="$STATE"
"$KEYS" --new-job "Smith mortgage" $MORTGAGE >/dev/null
"$KEYS" --new-job "Plant B" 1 SHIFT PMT 1000 +/- CFJ 300 CFJ 3 SHIFT CFJ 500 CFJ 10 I/YR >/dev/null
"$KEYS" --new-job "Price sample" 3.10 S+ 3.25 S+ 2.95 S+ 3.40 S+ >/dev/null
draw jobs jobs --job "Smith mortgage" RCL PV
