#!/bin/bash
# kalvex-keys --tape, --schedule, --flows and --stats print the tables after the keys, as TSV or with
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

# The points as keyed and pasted, a Σ− among them, then what the keys give; with --state the
# list is kept beside the state file and read back by the next call.
out=$("$keys" --stats --csv 1 INPUT 2 S+ 'pastepoints:2\t4.1\n3\t5.9' 2 INPUT 4.1 SHIFT S+) || fail "--stats exit status"
expected=$(printf 'entry,x,y,key\r\n1,1,2,Σ+\r\n2,2,4.1,Σ+\r\n3,3,5.9,Σ+\r\n4,2,4.1,Σ−\r\nn,2,,\r\nx̄,2,,\r\ny\xcc\x84,3.95,,\r\nsx,1.41421356237,,\r\nsy,2.75771644663,,\r\nr,1,,\r\nm,1.95,,\r\n')
[ "$out" = "$expected" ] || fail "--stats --csv printed: $out"
folder=$(mktemp -d)
state="$folder/kalv200se"
"$keys" --state "$state" 7 S+ 9 S+ >/dev/null || fail "--state with points"
out=$("$keys" --stats --state "$state" 8 S+) || fail "--stats --state"
rm -rf "$folder"
[ "$(grep -c 'Σ+' <<<"$out")" = 3 ] || fail "--stats after a restart printed: $out"

"$keys" --tape --flows 1 2>/dev/null; [ $? -eq 2 ] || fail "two tables are not refused with status 2"
echo "table options: ok"
