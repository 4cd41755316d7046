#!/bin/bash
# Start-up of the calculator beside xcalc (Debian's x11-apps), the leanest X calculator:
# both started alternately under one private Xvfb, a warm-up each and then RUNS runs each,
# timed from the fork to the window being mapped and to the first drawing in it as the
# display server reports them (kalvex-map-watcher), with the resident memory read from
# /proc once the program sits idle. Prints each median and the ratios to the goals.
# kalvex-sdl-floor, an SDL2 window of the calculator's size that only fills itself, runs
# in the same turns: what SDL2 alone costs on this display, which the calculator cannot
# go below while SDL2 is its window layer.
#
# Usage: bench/startup-vs-peers.sh [BUILD_DIR]     (default: build; RUNS=7)
set -euo pipefail

BUILD=${1:-build}
RUNS=${RUNS:-7}
KALVEX=$BUILD/kalvex
WATCHER=$BUILD/kalvex-map-watcher
FLOOR=$BUILD/kalvex-sdl-floor
XCALC=$(command -v xcalc || true)

for need in "$KALVEX" "$WATCHER" "$FLOOR"; do
  [ -x "$need" ] || { echo "startup-vs-peers: $need is not built" >&2; exit 1; }
done
[ -n "$XCALC" ] || { echo "startup-vs-peers: xcalc is missing (scripts/install-deps.sh installs x11-apps)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "startup-vs-peers: Xvfb is missing" >&2; exit 1; }

WORK=$(mktemp -d)
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# A user of its own: nothing of the real user's state, settings or caches is read or
# written. The calculator's caches persist from run to run, as a user's do.
mkdir -p "$WORK/home" "$WORK/run"
chmod 700 "$WORK/run"
export HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" XDG_STATE_HOME="$WORK/home/.local/state"
export XDG_CONFIG_HOME="$WORK/home/.config" XDG_CACHE_HOME="$WORK/home/.cache"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
[ -s "$WORK/display" ] || { echo "startup-vs-peers: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$WORK/display")"

# One run: "map_ms=... paint_ms=... rss_kb=..." from the watcher.
measure() { "$WATCHER" "$@"; }
field() { sed -n "s/.*$1=\([0-9.-]*\).*/\1/p"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure "$XCALC" >/dev/null
measure "$FLOOR" >/dev/null
measure "$KALVEX" >/dev/null
: >"$WORK/xcalc" >"$WORK/floor" >"$WORK/kalvex"
for _ in $(seq "$RUNS"); do
  measure "$XCALC" >>"$WORK/xcalc"
  measure "$FLOOR" >>"$WORK/floor"
  measure "$KALVEX" >>"$WORK/kalvex"
done

# The medians of one program's runs: mapped, first frame, first frame after mapping, RSS.
medians() {
  local map paint after rss
  map=$(field map_ms <"$1" | median)
  paint=$(field paint_ms <"$1" | median)
  after=$(awk '{ for (i = 1; i <= NF; ++i) { split($i, kv, "="); f[kv[1]] = kv[2] } print f["paint_ms"] - f["map_ms"] }' "$1" | median)
  rss=$(field rss_kb <"$1" | median)
  echo "$map $paint $after $rss"
}

{
  echo "xcalc $(medians "$WORK/xcalc")"
  echo "SDL2-alone $(medians "$WORK/floor")"
  echo "kalvex $(medians "$WORK/kalvex")"
} | awk -v runs="$RUNS" '
  { name[NR] = $1; map[NR] = $2; paint[NR] = $3; after[NR] = $4; rss[NR] = $5 }
  END {
    printf "start-up beside xcalc, median of %d alternating runs under one Xvfb\n", runs
    printf "%-11s %15s %19s %19s %11s\n", "", "window mapped", "first frame drawn", "frame after map", "idle RSS"
    for (i = 1; i <= NR; ++i) {
      printf "%-11s %12.1f ms %16.1f ms %16.1f ms %8.1f MB\n", name[i], map[i], paint[i], after[i], rss[i] / 1024
    }
    ratio = map[3] / map[1]
    printf "ratio kalvex/xcalc to the mapped window: %.2f (goal 1.2 or less)%s\n", ratio, ratio <= 1.2 ? "" : "  << missed"
    printf "kalvex first frame after mapping: %.1f ms (goal 5 ms or less)%s\n", after[3], after[3] <= 5 ? "" : "  << missed"
    printf "kalvex idle RSS: %.1f MB (goal 12 MB or less)%s\n", rss[3] / 1024, rss[3] / 1024 <= 12 ? "" : "  << missed"
  }'
