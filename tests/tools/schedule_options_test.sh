#!/bin/bash
# kalvex-keys with the schedule's options: the balance closed, dates, calendar years, the
# year view; the settings kept beside a --state file, which the options override for a
# run; --pdf read back with pdftotext; --print through a stand-in lp on PATH that records
# what it was given; bad options refused in one line with status 2.
# Usage: schedule_options_test.sh build/kalvex-keys
set -uo pipefail
keys="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
loan="2 N 12 I/YR 1000 PV 500 +/- PMT"   # a payment that overpays: closed at period 2

out=$("$keys" --schedule --close-balance --first-date 2024-01-31 $loan 2>"$work/err") || fail "--close-balance exit status"
expected=$(printf 'period\tdate\tpayment\tinterest\tprincipal\tbalance\n1\t2024-01-31\t-500\t-10\t-490\t510\n2\t2024-02-29\t-515.1\t-5.1\t-510\t0\nyear 1\t\t-1015.1\t-15.1\t-1000\t0\ntotal\t\t-1015.1\t-15.1\t-1000\t0')
[ "$out" = "$expected" ] || fail "--close-balance --first-date printed: $out"
grep -q "period 2 closes the balance" "$work/err" || fail "the closing payment is not said: $(cat "$work/err")"

# PMT -340.02 (1000 at 1 % a period over 3); interest 10, 6.70, 3.37 on the balances.
out=$("$keys" --schedule --year-view --calendar-years --first-date 2024-11-30 --csv 3 N 12 I/YR 1000 PV 0 FV PMT) ||
  fail "--year-view exit status"
expected=$(printf 'year,periods,first date,last date,payment,interest,principal,balance\r\n2024,1\xe2\x80\x932,2024-11-30,2024-12-31,-680.04,-16.7,-663.34,336.66\r\n2025,3,2025-01-31,2025-01-31,-340.02,-3.37,-336.65,0.01\r\ntotal,1\xe2\x80\x933,2024-11-30,2025-01-31,-1020.06,-20.07,-999.99,0.01\r\n')
[ "$out" = "$expected" ] || fail "--year-view --calendar-years printed: $(od -c <<<"$out" | head -20)"

# Bad values: one line, status 2.
for bad in "--first-date 2023-02-29 1" "--first-date 31/01/2024 1" "--first-date" "--pdf"; do
  status=0
  # shellcheck disable=SC2086
  "$keys" $bad 2>"$work/err" >/dev/null || status=$?
  [ "$status" -eq 2 ] || fail "'$bad' exits with $status, not 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "'$bad' does not say why in one line: $(cat "$work/err")"
done
status=0
"$keys" --pdf "$work" 1 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "a PDF over a folder exits with $status, not 2"

# The settings beside a state file are read; the options override them for the run only.
mkdir "$work/state"
printf 'schedule settings\nfirst date\t2030-06-15\nyears\tloan\nclose balance\ton\nview\tperiods\n' >"$work/state/schedule.tsv"
out=$("$keys" --state "$work/state/kalv200se" --schedule $loan 2>/dev/null) || fail "--state exit status"
grep -q $'^1\t2030-06-15\t' <<<"$out" || fail "the date beside the state file is not used: $out"
grep -q $'^2\t2030-07-15\t-515.1\t' <<<"$out" || fail "the closed balance beside the state file is not used: $out"
out=$("$keys" --state "$work/state/kalv200se" --schedule --first-date 2031-01-01 $loan 2>/dev/null) || fail "--state with an option"
grep -q $'^1\t2031-01-01\t' <<<"$out" || fail "--first-date does not override the file: $out"
grep -q '2030-06-15' "$work/state/schedule.tsv" || fail "an option changed the file beside the state"

# --pdf: the schedule read back; --print: the same pages to lp.
"$keys" --pdf "$work/loan.pdf" --close-balance --first-date 2024-01-31 360 N 6.5 I/YR 300000 PV 0 FV PMT >/dev/null 2>&1 ||
  fail "--pdf exit status"
pdfinfo "$work/loan.pdf" | grep -q '^Pages: *7$' || fail "the PDF has $(pdfinfo "$work/loan.pdf" | grep Pages)"
pdftotext -layout "$work/loan.pdf" "$work/loan.txt" || fail "pdftotext cannot read the PDF"
grep -q '360 *2053-12-31 *−1,900.91' "$work/loan.txt" || fail "the closing payment is not in the PDF"
mkdir "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/lp-args"\ncat > "%s/lp-input"\necho "request id is Stub-1 (1 file(s))"\n' \
  "$work" "$work" >"$work/bin/lp"
chmod +x "$work/bin/lp"
PATH="$work/bin:$PATH" "$keys" --print --close-balance --first-date 2024-01-31 360 N 6.5 I/YR 300000 PV 0 FV PMT \
  >/dev/null 2>"$work/err" || fail "--print exit status: $(cat "$work/err")"
grep -q "request id is Stub-1" "$work/err" || fail "--print does not say what lp answered: $(cat "$work/err")"
[ "$(head -1 "$work/lp-args")" = "-t" ] || fail "lp was given: $(cat "$work/lp-args")"
pdftotext -layout "$work/lp-input" "$work/printed.txt" || fail "lp was not given a PDF"
diff <(grep -v '^made\|made 20' "$work/loan.txt") <(grep -v '^made\|made 20' "$work/printed.txt") >/dev/null ||
  fail "the printed pages differ from the PDF's"
printf '#!/bin/sh\ncat >/dev/null\necho "lp: Error - No default destination." >&2\nexit 1\n' >"$work/bin/lp"
status=0
PATH="$work/bin:$PATH" "$keys" --print 12 N 1 I/YR 100 PV PMT >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "printing without a printer exits with $status, not 1"
grep -q "not printed: no printer is set up" "$work/err" || fail "no printer is not said: $(cat "$work/err")"
echo "schedule options: ok"
