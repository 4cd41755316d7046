#!/bin/bash
# kalvex-keys --batch priced, in one run, against what a user would pick instead for the
# same work: LINES monthly mortgage payments (100,000 by default) from one generated loan
# book, computed
#   - by kalvex-keys --batch, on every core and on one;
#   - by a spreadsheet: Gnumeric's ssconvert --recalc on a generated sheet of as many PMT
#     formulas, start-up included;
#   - by qalc reading the same payments as expressions from a file: QALC_LINES of them
#     (2,000 by default: it waits some 10 ms of wall time on each), compared by its rate
#     per second of processor time.
# Prints each rate and the ratios to the goals (100,000 lines a second, twice the
# spreadsheet's rate), and checks that the payments agree. Not a test: figures only.
#
# Usage: bench/batch-vs-peers.sh [BUILD_DIR]   (scripts/install-bench-deps.sh installs the peers)
set -euo pipefail

BUILD=${1:-build}
LINES=${LINES:-100000}
QALC_LINES=${QALC_LINES:-2000}
KEYS=$BUILD/kalvex-keys
[ -x "$KEYS" ] || { echo "batch-vs-peers: $KEYS is not built" >&2; exit 1; }
for peer in ssconvert qalc; do
  command -v "$peer" >/dev/null || { echo "batch-vs-peers: $peer is missing (scripts/install-bench-deps.sh)" >&2; exit 1; }
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export HOME="$WORK/home"  # the spreadsheet's settings are its own too
mkdir -p "$HOME"

# The loan book: terms of 10 to 30 years, rates of 2 to 9 % with three decimals, amounts
# of 50,000 to 900,000; the same every run.
awk -v lines="$LINES" 'BEGIN {
  srand(1)
  for (i = 0; i < lines; ++i) {
    printf "%d %.3f %d\n", 120 + 60 * int(rand() * 5), 2 + rand() * 7, 1000 * (50 + int(rand() * 851))
  }
}' >"$WORK/loans"
awk '{ printf "%s N %s I/YR %s PV 0 FV PMT\n", $1, $2, $3 }' "$WORK/loans" >"$WORK/lines.txt"
# One row per loan: periods, rate, amount and the payment's formula, in Gnumeric's own file
# format (its CSV import would take the formulas as text), on a sheet of 2^20 rows (the
# default 65,536 would drop the rest).
awk 'BEGIN {
  print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
  print "<gnm:Workbook xmlns:gnm=\"http://www.gnumeric.org/v10.dtd\">"
  print "<gnm:SheetNameIndex><gnm:SheetName gnm:Cols=\"256\" gnm:Rows=\"1048576\">Loans</gnm:SheetName></gnm:SheetNameIndex>"
  print "<gnm:Sheets><gnm:Sheet><gnm:Name>Loans</gnm:Name><gnm:Cells>"
}
{
  r = NR - 1
  printf "<gnm:Cell Row=\"%d\" Col=\"0\" ValueType=\"40\">%s</gnm:Cell>", r, $1
  printf "<gnm:Cell Row=\"%d\" Col=\"1\" ValueType=\"40\">%s</gnm:Cell>", r, $2
  printf "<gnm:Cell Row=\"%d\" Col=\"2\" ValueType=\"40\">%s</gnm:Cell>", r, $3
  printf "<gnm:Cell Row=\"%d\" Col=\"3\">=PMT(B%d/1200,A%d,C%d,0)</gnm:Cell>\n", r, NR, NR, NR
}
END { print "</gnm:Cells></gnm:Sheet></gnm:Sheets></gnm:Workbook>" }' "$WORK/loans" >"$WORK/loans.gnumeric"
head -n "$QALC_LINES" "$WORK/loans" | awk '{ printf "pmt(%s/1200, %s, %s)\n", $2, $1, $3 }' >"$WORK/qalc.txt"

# Wall and processor seconds of a command, as "real user+sys".
TIMEFORMAT='%R %U %S'
timed() {
  local times
  times=$({ time "$@" >/dev/null 2>"$WORK/err"; } 2>&1) || { echo "batch-vs-peers: $1 failed: $(cat "$WORK/err")" >&2; exit 1; }
  awk '{ printf "%s %.3f\n", $1, $2 + $3 }' <<<"$times"
}

cores=$(nproc)
read -r batch_real batch_cpu < <(timed "$KEYS" --batch "$WORK/lines.txt")
read -r one_real one_cpu < <(timed "$KEYS" --batch "$WORK/lines.txt" --jobs 1)
read -r sheet_real sheet_cpu < <(timed ssconvert --recalc "$WORK/loans.gnumeric" "$WORK/sheet.csv")
read -r qalc_real qalc_cpu < <(timed qalc -t -f "$WORK/qalc.txt")

# The payments agree: the calculator's (twelve significant digits) with the spreadsheet's
# full doubles, every one; qalc's (as it prints them) on the lines it ran.
"$KEYS" --batch "$WORK/lines.txt" >"$WORK/batch.csv"
[ "$(wc -l <"$WORK/sheet.csv")" = "$LINES" ] || { echo "batch-vs-peers: the sheet has $(wc -l <"$WORK/sheet.csv") rows" >&2; exit 1; }
qalc -t -f "$WORK/qalc.txt" | sed 's/\xe2\x88\x92/-/' >"$WORK/qalc.out"
tail -n +2 "$WORK/batch.csv" | awk -F, '{ print $(NF - 1) }' >"$WORK/ours"
disagree_sheet=$(cut -d, -f4 "$WORK/sheet.csv" | paste -d' ' "$WORK/ours" - |
  awk '{ d = $1 - $2; if (d < 0) d = -d; s = $2 < 0 ? -$2 : $2; if (d > 1e-10 * s) ++n } END { print n + 0 }')
disagree_qalc=$(head -n "$QALC_LINES" "$WORK/ours" | paste -d' ' - "$WORK/qalc.out" |
  awk '{ d = $1 - $2; if (d < 0) d = -d; s = $2 < 0 ? -$2 : $2; if (d > 1e-6 * s) ++n } END { print n + 0 }')

awk -v lines="$LINES" -v qlines="$QALC_LINES" -v cores="$cores" \
  -v br="$batch_real" -v bc="$batch_cpu" -v jr="$one_real" -v jc="$one_cpu" \
  -v sr="$sheet_real" -v sc="$sheet_cpu" -v qr="$qalc_real" -v qc="$qalc_cpu" \
  -v ds="$disagree_sheet" -v dq="$disagree_qalc" 'BEGIN {
  printf "%d monthly mortgage payments (qalc: the first %d), one run on %d cores\n", lines, qlines, cores
  printf "%-40s %9s %9s %14s %16s\n", "", "wall s", "cpu s", "lines/s", "lines/cpu-s"
  printf "%-40s %9.2f %9.2f %14.0f %16.0f\n", "kalvex-keys --batch, every core", br, bc, lines / br, lines / bc
  printf "%-40s %9.2f %9.2f %14.0f %16.0f\n", "kalvex-keys --batch --jobs 1", jr, jc, lines / jr, lines / jc
  printf "%-40s %9.2f %9.2f %14.0f %16.0f\n", "ssconvert --recalc (a sheet of PMT)", sr, sc, lines / sr, lines / sc
  printf "%-40s %9.2f %9.2f %14.0f %16.0f\n", "qalc -f (pmt expressions)", qr, qc, qlines / qr, qlines / qc
  rate = lines / br
  sheet = rate / (lines / sr)
  printf "lines a second on every core: %.0f (goal 100,000 or more)%s\n", rate, (rate >= 100000 ? "" : "  << missed")
  printf "ratio to the spreadsheet, start-up included: %.1f (goal 2 or more)%s\n", sheet, (sheet >= 2 ? "" : "  << missed")
  printf "ratio to qalc per second of processor time: %.0f\n", (lines / bc) / (qlines / qc)
  printf "payments that differ: %d of %d from the spreadsheet (beyond 1e-10), %d of %d from qalc (beyond 1e-6)%s\n",
         ds, lines, dq, qlines, (ds + dq == 0 ? "" : "  << check")
}'
