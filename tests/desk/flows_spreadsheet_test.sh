#!/bin/bash
# The cash-flow page as a spreadsheet reads it: kalvex-keys --flows --csv after edits
# (STO CF n, Nj) and reviews (RCL CF n), opened by Gnumeric's ssconvert with a formula that
# discounts every exported flow row over its periods at the exported I/YR and sums them. The
# recalculated NPV must be the NPV the page shows, to its twelve digits.
keys="$1"
fail() { echo "FAIL: $*"; exit 1; }

if ! command -v ssconvert >/dev/null; then
  # scripts/install-deps.sh installs gnumeric wherever it may install packages (as root, as
  # CI runs); only where it cannot is the spreadsheet missing for good.
  [ "$(id -u)" -ne 0 ] || fail "ssconvert is missing: run scripts/install-deps.sh"
  echo "SKIP: ssconvert (Debian package gnumeric) is not installed and cannot be installed without root"
  exit 77
fi

work=$(mktemp -d) || fail "no scratch folder"
trap 'rm -rf "$work"' EXIT
export HOME="$work"  # Gnumeric keeps its settings there

# One payment a year: each period is a year at I/YR.
list="1 SHIFT PMT 10000 +/- CFJ 3000 CFJ 4000 CFJ 5000 CFJ 2000 CFJ 10 I/YR"
cases=(
  "$list"
  "$list RCL CFJ 2"
  "$list 4500 SHIFT RCL CFJ 2"
  "$list 4500 SHIFT RCL CFJ 2 RCL CFJ 0"
  "$list RCL CFJ 1 3 SHIFT CFJ RCL CFJ 0"
  "$list 700 SHIFT RCL CFJ 7 RCL CFJ 1"
  "$list RCL CFJ 2 12.5 I/YR"
  "1 SHIFT PMT 1000 +/- CFJ 300 CFJ 4 SHIFT CFJ 250 +/- CFJ 2 SHIFT CFJ 900 CFJ 7.25 I/YR RCL CFJ 1"
  "$list SHIFT CST"
)
n=0
for k in "${cases[@]}"; do
  n=$((n + 1))
  # shellcheck disable=SC2086
  "$keys" --flows --csv $k > "$work/page.csv" || fail "kalvex-keys --flows --csv $k"
  # Every flow row gets the sum of its discounted periods, (1+r)^-(first-1) - (1+r)^-last
  # over r (CF0 on period 0 gives 1), and a last line sums them.
  awk -F, -v OFS=, '
    { sub(/\r$/, "") }
    $1 == "I/YR" { rateRow = NR }
    $1 ~ /^CF/ {
      if (!firstFlow) firstFlow = NR
      lastFlow = NR
      $6 = "=B" NR "*((1+$B$RATE)^(-(D" NR "-1))-(1+$B$RATE)^(-E" NR "))/$B$RATE"
    }
    { lines[NR] = $0 }
    END {
      for (i = 1; i <= NR; ++i) { line = lines[i]; gsub(/RATE/, NR + 1, line); print line }
      print "rate,=B" rateRow "/100"
      print "sheetNPV,=SUM(F" firstFlow ":F" lastFlow ")"
    }' "$work/page.csv" > "$work/sheet.csv"
  ssconvert --recalc "$work/sheet.csv" "$work/result.csv" 2>"$work/ssconvert.log" || fail "ssconvert: $(cat "$work/ssconvert.log")"
  sheet=$(awk -F, '$1 == "sheetNPV" { print $2 }' "$work/result.csv")
  page=$(awk -F, '{ sub(/\r$/, "") } $1 == "NPV" { print $2 }' "$work/page.csv")
  largest=$(awk -F, '{ sub(/\r$/, "") } $1 ~ /^CF/ { a = $2 < 0 ? -$2 : $2; if (a > m) m = a } END { print m }' "$work/page.csv")
  rows=$(grep -c '^CF' "$work/page.csv")
  [ -n "$sheet" ] && [ -n "$page" ] || fail "case $n ($k): no NPV (sheet '$sheet', page '$page')"
  # Within half a unit of the page's twelfth digit, or of the twelfth digit of the largest
  # amount where the page shows an NPV that is zero to the list's precision.
  awk -v s="$sheet" -v p="$page" -v m="$largest" 'BEGIN {
    a = p < 0 ? -p : p
    unit = a > 0 ? 10 ^ (int(log(a) / log(10) + 100) - 100 - 11) : 0
    allowed = 0.5 * unit * (1 + 1e-9); if (a == 0 || m * 1e-11 > allowed) allowed = m * 1e-11
    d = s - p; if (d < 0) d = -d
    exit !(d <= allowed)
  }' || fail "case $n ($k): the spreadsheet computes $sheet, the page shows $page"
  echo "case $n: $rows flows, NPV $page (spreadsheet $sheet)"
done
echo "flows spreadsheet: ok"
