#!/bin/bash
# The user's own skins through kalvex-keys' picture: a FIFO or a picture of gigabytes among
# them (a face, a key, a library of another scale) is passed over at once and in little
# memory, with a message naming it, and the picture is drawn with the built skins; skins
# that can be drawn from are used.
# Usage: skins_test.sh build/kalvex-keys build/tests/kalvex-png-bomb
set -euo pipefail
KEYS=$1
BOMB=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export HOME="$WORK/home" XDG_STATE_HOME="$WORK/state" XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$HOME"
SKINS="$XDG_STATE_HOME/kalvex-se/skins"
BUILT="$(dirname "$KEYS")/skins"
sanitized=""
if ldd "$KEYS" | grep -qE 'lib(a|t)san'; then sanitized=yes; fi

"$KEYS" --screenshot "$WORK/built.png" 1 + 2 = >/dev/null

# Runs kalvex-keys on the user's skins as they are now: it must end within the limit (a FIFO
# opened for reading would block it for good), and its peak memory (VmHWM) is noted.
source "$(dirname "$0")/peak_memory.sh"
PEAK=0
shoot() {
  local status
  read -r PEAK status < <(peak_of 60 shot "$@")
  [ "$status" = 0 ] || fail "kalvex-keys $* ended with $status: $(cat "$WORK/err")"
}
shot() { exec "$KEYS" "$@" --screenshot "$WORK/shot.png" 1 + 2 = >/dev/null 2>"$WORK/err"; }
own_copy() {
  rm -rf "$SKINS"
  mkdir -p "$SKINS"
  cp -r "$BUILT/kalv192" "$SKINS/"
}

# Each fault, where it lies, and what the message says of it.
faults=(
  "kalv192/501.png|fifo|kalv192/501.png: it is not a regular file"
  "kalv192/501.png|bomb|kalv192/501.png: its picture of 16384x16384 is larger than 1280x1176"
  "kalv192/511.png|bomb|kalv192/511.png: its picture of 16384x16384"
  "kalv192/125.png|bomb|kalv192/125.png: its picture of 16384x16384"
  "kalv192/230.png|fifo|kalv192/230.png: it is not a regular file"
  "kalv192/501.png|small|kalv192/501.png: its picture of 240x294 is smaller than the 480x588 face"
  "kalv192/501.png|text|kalv192/501.png: it is not a PNG file"
  "kalv192/501.png|missing|kalv192/501.png: it is missing"
  "kalv288/501.png|fifo|kalv288/501.png: it is not a regular file"
)
for fault in "${faults[@]}"; do
  IFS='|' read -r where what said <<<"$fault"
  own_copy
  file="$SKINS/$where"
  mkdir -p "$(dirname "$file")"
  rm -f "$file"
  case $what in
    fifo) mkfifo "$file" ;;
    bomb) "$BOMB" "$file" 16384 16384 ;;
    small) "$BOMB" "$file" 240 294 ;;
    text) echo "not a picture" >"$file" ;;
    missing) ;;
  esac
  shoot
  grep -qF "your skins in $SKINS are not used ($said" "$WORK/err" && grep -qF "the built-in ones are shown" "$WORK/err" ||
    fail "$what at $where: kalvex-keys said: $(cat "$WORK/err")"
  cmp -s "$WORK/shot.png" "$WORK/built.png" || fail "$what at $where: the picture is not the built skins'"
  [ -n "$sanitized" ] || [ "$PEAK" -lt 204800 ] || fail "$what at $where: kalvex-keys peaked at $PEAK kB"
done

# The user's own skins that can be drawn from are drawn from: a face of the right size,
# black, and no message.
own_copy
"$BOMB" "$SKINS/kalv192/501.png" 480 588
shoot
[ ! -s "$WORK/err" ] || fail "good skins of the user's gave a message: $(cat "$WORK/err")"
! cmp -s "$WORK/shot.png" "$WORK/built.png" || fail "the user's own face was not drawn"
echo "user skins: ok"
