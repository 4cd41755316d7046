# Sourced by the window tests: a scratch folder (kept when a test fails), the processes a
# test started stopped at its end, a user who never ran the calculator, and a private X
# server.

WORK=$(mktemp -d)
APP_PID=""
XVFB_PID=""
# The variables holding what to stop at the end, in order: the calculator first, the X
# server last; a test puts its compositor or window manager in between.
STOP_AT_END="APP_PID XVFB_PID"

cleanup() {
  local status=$?
  local name pid
  for name in $STOP_AT_END; do
    pid=${!name:-}
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  done
  if [ "$status" -eq 0 ]; then
    rm -rf "$WORK"
  else
    echo "pictures and logs kept in $WORK" >&2
  fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits for a command to succeed, checking again and again; the limit (60 seconds, or
# POLL_SECONDS) only stops a broken run from hanging, it is not a speed requirement.
poll() {
  local limit=$((SECONDS + ${POLL_SECONDS:-60}))
  until "$@"; do
    [ "$SECONDS" -lt "$limit" ] || return 1
    sleep 0.1
  done
}

# Private home, state, configuration and runtime folders (the runtime folder also holds
# the single-instance lock and a compositor's socket).
mkdir -p "$WORK/home" "$WORK/state" "$WORK/config" "$WORK/run"
chmod 700 "$WORK/run"
export HOME="$WORK/home" XDG_STATE_HOME="$WORK/state" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run"
STATE_FILE="$WORK/state/kalvex-se/kalv200se"
# The desktop the tests run on may have a screen reader on; the window's pictures are
# compared without the focus ring it would bring (tests/app/accessibility_test.sh turns
# this back to the desktop's answer).
export KALVEX_ACCESSIBILITY=0

# A private X server of screen size $1 at 24 bits, so captured pixels are exact; sets
# XVFB_PID and DISPLAY. -noreset: when its last client leaves (a window manager stopped
# before the next starts) the server would reset itself, and a client connecting during
# the reset, which takes longer on a loaded machine, is turned away.
start_xvfb() {
  Xvfb -displayfd 3 -noreset -screen 0 "$1x24" -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  poll test -s "$WORK/display" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  DISPLAY=":$(head -1 "$WORK/display")"
  export DISPLAY
}

# The calculator's window, once it is mapped: found by its class, which the desktop ties
# to the menu entry. (Its title carries a dash that xdotool, in the C locale, cannot read.)
calculator_window() {
  timeout 60 xdotool search --sync --onlyvisible --class '^Kalvex SE$' | head -1
}
