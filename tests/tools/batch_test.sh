#!/bin/bash
# kalvex-keys through the real program: a call that only computes loads no picture library
# and runs where they are missing; --batch with its exit statuses, a state file it only
# reads, and a 1 GB input in the same small memory; one call of a million tokens in little
# memory; messages that keep control characters off the terminal; and the state file's
# temporaries and long names.
# Usage: batch_test.sh build/kalvex-keys
set -euo pipefail
KEYS=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# A sanitizer build reserves terabytes of address space and runs slower: the memory limits
# below are for the program as shipped, and its big input is cut to a quarter.
sanitized=""
if ldd "$KEYS" | grep -qE 'lib(a|t)san'; then sanitized=yes; fi
status_of() { local s=0; "$@" >"$WORK/out" 2>"$WORK/err" || s=$?; echo "$s"; }

source "$(dirname "$0")/peak_memory.sh"

# ---- One call without a picture ----
# The loader's own account: no PNG, font or X library opened, and all three with a picture.
loaded() { LD_DEBUG=files "$@" 2>&1 >/dev/null | awk '$2 ~ /^file=/ { sub("file=", "", $2); print $2 }' | sort -u; }
libraries=$(loaded "$KEYS" 360 N 6 I/YR 100000 PV 0 FV PMT)
! grep -E 'libpng|libfreetype|libX11|libfontconfig|libxcb' <<<"$libraries" ||
  fail "a call without a picture loads: $(tr '\n' ' ' <<<"$libraries")"
libraries=$(loaded "$KEYS" --screenshot "$WORK/shot.png" 1)
grep -q libpng <<<"$libraries" && grep -q libfreetype <<<"$libraries" ||
  fail "the picture's libraries were not loaded for a screenshot: $(tr '\n' ' ' <<<"$libraries")"

# With X, libpng and FreeType all unloadable (a private folder of broken ones ahead of the
# system's), a calculation still runs; a screenshot fails with status 1 and names what is missing.
mkdir "$WORK/broken"
for library in libX11.so.6 libpng16.so.16 libfreetype.so.6 libxkbcommon.so.0 libcairo.so.2; do : >"$WORK/broken/$library"; done
[ "$(LD_LIBRARY_PATH="$WORK/broken" "$KEYS" 360 N 6 I/YR 100000 PV 0 FV PMT | sed -n 3p)" = "x=-599.550525153" ] ||
  fail "without the picture's libraries a calculation does not run"
[ "$(LD_LIBRARY_PATH="$WORK/broken" status_of "$KEYS" --screenshot "$WORK/shot.png" 1)" = 1 ] ||
  fail "a screenshot without libpng does not end with status 1"
grep -q "libpng16.so.16.*libpng16-16" "$WORK/err" || fail "a screenshot without libpng does not say so: $(cat "$WORK/err")"
# A PDF without cairo: status 1, the library and its package named, no file left.
[ "$(LD_LIBRARY_PATH="$WORK/broken" status_of "$KEYS" --pdf "$WORK/no.pdf" 1)" = 1 ] ||
  fail "a PDF without cairo does not end with status 1"
grep -q "cannot make the PDF: .*libcairo.so.2.*(Debian package libcairo2)" "$WORK/err" ||
  fail "a PDF without cairo does not say so: $(cat "$WORK/err")"
[ ! -e "$WORK/no.pdf" ] || fail "a PDF without cairo left a file behind"
echo "360 N 6 I/YR 100000 PV 0 FV PMT" | LD_LIBRARY_PATH="$WORK/broken" "$KEYS" --batch >"$WORK/out" ||
  fail "a batch needs a picture library"

# ---- Batch: statuses and messages ----
printf '1 + 2 =\n\n360 N 6 I/YR 100000 PV 0 FV PMT\n' >"$WORK/good.txt"
[ "$(status_of "$KEYS" --batch "$WORK/good.txt" --columns PMT)" = 0 ] || fail "a good batch fails: $(cat "$WORK/err")"
[ "$(cat "$WORK/out")" = "$(printf 'line,display,x,PMT,error\n1,3.00,3,0,\n2,0.00,0,0,\n3,pmt=\342\210\222599.55,-599.550525153,-599.550525153,')" ] ||
  fail "a good batch printed: $(cat "$WORK/out")"
# Standard input, also as "-".
[ "$("$KEYS" --batch - <"$WORK/good.txt" | sha1sum)" = "$("$KEYS" --batch <"$WORK/good.txt" | sha1sum)" ] ||
  fail "--batch - and --batch differ"
# A bad line: its row says why, the others run, the status is 1 and standard error counts.
printf '1 + 2 =\nFROB 3\n4\n' >"$WORK/bad.txt"
[ "$(status_of "$KEYS" --batch "$WORK/bad.txt")" = 1 ] || fail "a batch with a bad line does not end with status 1"
[ "$(sed -n 3p "$WORK/out")" = "2,,,unknown token 'FROB'" ] || fail "the bad line's row: $(sed -n 3p "$WORK/out")"
[ "$(sed -n 4p "$WORK/out")" = "3,4,0," ] || fail "the line after a bad one: $(sed -n 4p "$WORK/out")"
grep -q "1 of 3 lines failed" "$WORK/err" || fail "standard error does not count the bad lines: $(cat "$WORK/err")"
# What the command line gets wrong is status 2 with one line, before anything runs.
for bad in "--batch $WORK/missing.txt" "--batch $WORK/good.txt 1 +" "--batch --trace" "--batch --tape" \
  "--batch --screenshot $WORK/x.png" "--columns PMT 1" "--batch --columns FROB" "--batch --jobs 0" \
  "--batch --line-seconds never"; do
  # shellcheck disable=SC2086
  [ "$(status_of "$KEYS" $bad </dev/null)" = 2 ] || fail "'kalvex-keys $bad' does not end with status 2"
  [ "$(wc -l <"$WORK/err")" = 1 ] || fail "'kalvex-keys $bad' does not say why in one line: $(cat "$WORK/err")"
done

# ---- Batch: the state file is read, never written ----
state="$WORK/state/kalv200se"
mkdir "$WORK/state"
"$KEYS" --state "$state" 4 SHIFT PMT 250 SHIFT RCL 3 >/dev/null
before=$(sha1sum <"$state"; stat -c '%Y %i' "$state"; ls -A "$WORK/state")
sleep 1.1  # a rewrite would show in the time stamp
printf 'RCL 3\nSHIFT CLR\n10 RCL SHIFT OFF\n1 SHIFT PMT\n' | "$KEYS" --batch --state "$state" --columns P/YR >"$WORK/out"
[ "$(sed -n 2p "$WORK/out")" = "1,250.00,250,4," ] || fail "a batch line did not start from the state file: $(cat "$WORK/out")"
[ "$(sed -n 5p "$WORK/out")" = "4,p/yr=1.00,1,1," ] || fail "the last line: $(sed -n 5p "$WORK/out")"
after=$(sha1sum <"$state"; stat -c '%Y %i' "$state"; ls -A "$WORK/state")
[ "$before" = "$after" ] || fail "a batch changed the state folder: $before / $after"

# ---- Batch: a 1 GB input streams through in the same small memory ----
# Lines of 160 kB of blanks that run, and lines of 2.6 MB that are too long to run; 1 GB in
# all, generated as it is read. The peak must stay far below the input (and the batch may
# not run out of a 300 MB address space).
groups=330
[ -z "$sanitized" ] || groups=80
generate() {
  awk -v groups="$groups" 'BEGIN { s = "          "; while (length(s) < 160000) s = s s;
               for (i = 0; i < groups; i++) {
                 for (j = 0; j < 16; j++) printf "%s", s; print "1 + 1 =";
                 for (k = 0; k < 3; k++) print s "12 N 1 I/YR 1000 PV 0 FV PMT" } }'
}
big_batch() {
  [ -n "$sanitized" ] || ulimit -v 300000
  exec "$KEYS" --batch < <(generate) >"$WORK/big.csv" 2>"$WORK/big.err"
}
read -r peak status < <(peak_of 280 big_batch)
[ "$status" = 1 ] || fail "the 1 GB batch ended with $status: $(cat "$WORK/big.err")"
[ "$(wc -l <"$WORK/big.csv")" = $((4 * groups + 1)) ] || fail "the 1 GB batch printed $(wc -l <"$WORK/big.csv") lines"
[ "$(grep -c 'pmt=[^,]*83\.79,' "$WORK/big.csv")" = $((3 * groups)) ] || fail "the 1 GB batch's lines did not all run"
[ "$(grep -c 'line longer than' "$WORK/big.csv")" = "$groups" ] || fail "the 1 GB batch's long lines were not all refused"
[ -n "$sanitized" ] || { [ "$peak" -gt 0 ] && [ "$peak" -lt 65536 ]; } || fail "the 1 GB batch peaked at $peak kB"

# ---- One call of a million tokens: read as they run, not held ----
many() {
  ulimit -s 65536 2>/dev/null || true
  local argument arguments=()
  argument=$(printf '1 %.0s' $(seq 50000))
  for _ in $(seq 20); do arguments+=("$argument"); done
  exec "$KEYS" "${arguments[@]}" >"$WORK/many.out" 2>&1
}
read -r peak status < <(peak_of 280 many)
if [ "$status" = 0 ]; then
  [ "$(head -1 "$WORK/many.out")" = "...1,111,111,111,111" ] || fail "a million tokens gave: $(cat "$WORK/many.out")"
  [ -n "$sanitized" ] || { [ "$peak" -gt 0 ] && [ "$peak" -lt 24576 ]; } || fail "a million tokens peaked at $peak kB"
elif grep -q "Argument list too long" "$WORK/many.out"; then
  echo "a million tokens do not fit this machine's argument limit: that part is skipped"
else
  fail "a million tokens ended with $status: $(head -c 300 "$WORK/many.out")"
fi

# ---- Messages keep control characters and stray bytes off the terminal ----
"$KEYS" $'\xc2\x9b31m' 2>"$WORK/err" && fail "a C1 control character is a token"
[ "$(cat "$WORK/err")" = "kalvex-keys: unknown token '\\u009B31m'" ] || fail "printed: $(od -c "$WORK/err" | head -3)"
mkdir "$WORK/"$'\xff\x1b\xc2\x85'
"$KEYS" --state "$WORK/"$'\xff\x1b\xc2\x85' 1 2>"$WORK/err" >/dev/null && fail "a folder is taken as a state file"
grep -q "'$WORK/\\\\xFF\\\\x1B\\\\u0085'" "$WORK/err" || fail "the path is not shown escaped: $(od -c "$WORK/err" | head -3)"
printf 'FROB\xc2\x9b\n' | "$KEYS" --batch >"$WORK/out" 2>/dev/null || true
[ "$(sed -n 2p "$WORK/out")" = "1,,,unknown token 'FROB\\u009B'" ] || fail "a batch row printed: $(sed -n 2p "$WORK/out" | od -c | head)"

# ---- The state file: temporaries a kill left are removed, long names are saved ----
# What a save killed between writing its temporary and renaming it leaves: the start of the
# next run (holding the folder's lock, as the window does) removes it; other files stay.
printf 'half' >"$WORK/state/kalv200se.Ab3dE9"
printf 'mine' >"$WORK/state/kalv200se.notes"
"$KEYS" --state "$state" 1 >/dev/null
[ ! -e "$WORK/state/kalv200se.Ab3dE9" ] || fail "a stale temporary was left"
[ -e "$WORK/state/kalv200se.notes" ] || fail "a file that is no temporary was removed"
# A name as long as a name can be is saved: the temporary's name is shorter.
for length in 249 255; do
  long="$WORK/state/$(printf 'k%.0s' $(seq "$length"))"
  "$KEYS" --state "$long" 5 SHIFT RCL 1 >/dev/null 2>"$WORK/err" || fail "a state file of a $length-byte name: $(cat "$WORK/err")"
  [ "$(stat -c %s "$long")" = 680 ] || fail "the state file of a $length-byte name was not written"
done
[ "$(find "$WORK/state" -name 'k*.??????' | wc -l)" = 0 ] || fail "a temporary was left: $(ls "$WORK/state")"
echo "kalvex-keys batch and calls: ok"
