#!/bin/bash
# kalvex-keys --tape, --schedule and --flows print the tables after the keys, as TSV or with
# --csv as CSV, byte for byte; a schedule N cannot give says why on standard error.
keys="$1"
fail() { echo "FAIL: $*"; exit 1; }

out=$("$keys" --tape 2 + 3 = 5 SHIFT RCL 1) || fail "--tape exit status"
[ "$out" = "$(printf "value\tlabel\n2\t'+\n3\t'=\n5\t*\n5\tSTO 1")" ] || fail "--tape printed: $out"

"$keys" --flows --csv 1 SHIFT PMT 100 +/- CFJ 60 CFJ 2 SHIFT CFJ 10 I/YR > "${TMPDIR:-/tmp}/flows.$$.csv" || fail "--flows"
expected=$(printf 'flow,amount,count,first period,last period\r\nCF0,-100,1,0,0\r\nCF1,60,2,1,2\r\nI/YR,10,,,\r\nNPV,4.13223140496,,,\r\nsign changes,1,,,\r\n')
got=$(cat "${TMPDIR:-/tmp}/flows.$$.csv"); rm -f "${TMPDIR:-/tmp}/flows.$$.csv"
[ "$got" = "$expected" ] || fail "--flows --csv printed: $(od -c <<<"$got" | head)"

# A review with RCL CF moves the current flow back; the table still lists every flow NPV counts.
out=$("$keys" --flows 1 SHIFT PMT 10000 +/- CFJ 3000 CFJ 4000 CFJ 5000 CFJ 2000 CFJ 10 I/YR RCL CFJ 2) || fail "--flows after a review"
[ "$(grep -c '^CF' <<<"$out")" = 5 ] || fail "--flows after RCL CFJ 2 printed: $out"
grep -q $'^NPV\t1155.65876648' <<<"$out" || fail "--flows after RCL CFJ 2 printed: $out"

out=$("$keys" --schedule 2 N 12 I/YR 1000 PV 0 FV PMT) || fail "--schedule exit status"
expected=$(printf 'period\tpayment\tinterest\tprincipal\tbalance\n1\t-507.51\t-10\t-497.51\t502.49\n2\t-507.51\t-5.02\t-502.49\t0\nyear 1\t-1015.02\t-15.02\t-1000\t0\ntotal\t-1015.02\t-15.02\t-1000\t0')
[ "$out" = "$expected" ] || fail "--schedule printed: $out"

err=$("$keys" --schedule 2.5 N 2>&1 >/dev/null)
[ "$err" = "kalvex-keys: invalid n: N = 2.50 is not a whole number of periods from 1 on" ] || fail "--schedule said: $err"

"$keys" --tape --flows 1 2>/dev/null; [ $? -eq 2 ] || fail "two tables are not refused with status 2"
echo "table options: ok"
