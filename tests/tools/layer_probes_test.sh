#!/bin/bash
# The layer check catches what it is there for: an include that points up in either form,
# a core header past the front door, and a call that points up, which static archives
# would link without a word. Each probe is a small tree of its own; the check must fail on
# each, naming it, and pass on a tree without them.
# Usage: layer_probes_test.sh scripts/check-layers.sh
set -euo pipefail
CHECK=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# ---- Includes. ----
tree() { rm -rf "$WORK/src"; mkdir -p "$WORK/src/platform" "$WORK/src/app" "$WORK/src/numeric"; }
expect_failure() {
  local said
  if said=$("$CHECK" --root "$WORK/src" 2>&1); then fail "the check passed $1"; fi
  grep -q "$2" <<<"$said" || fail "the check did not name $1: $said"
}
tree
echo '#include <vector>' >"$WORK/src/numeric/fine.cpp"
echo '#include "text/utf8.h"' >"$WORK/src/platform/fine.cpp"
"$CHECK" --root "$WORK/src" >/dev/null || fail "the check failed a tree whose includes point down"
echo '#include <app/application.h>' >"$WORK/src/platform/probe.cpp"
expect_failure "an angle-bracket include of app/ in platform/" "platform/probe.cpp:1:<app/application.h>"
tree
echo '#include "app/application.h"' >"$WORK/src/platform/probe.cpp"
expect_failure "a quoted include of app/ in platform/" "platform/probe.cpp:1"
tree
echo '#include <SDL.h>' >"$WORK/src/numeric/probe.cpp"
expect_failure "a third-party header in the core" "numeric/probe.cpp:1:<SDL.h>"
tree
echo '#include "keypad/key_dispatch.h"' >"$WORK/src/app/probe.cpp"
expect_failure "a core header past the front door" "app/probe.cpp:1"

# ---- Calls: numeric/ calling a function calculator/ defines. ----
tree
mkdir -p "$WORK/build/numeric" "$WORK/build/calculator" "$WORK/objects"
echo 'int Upper(); int Lower() { return Upper() + 1; }' >"$WORK/objects/lower.cpp"
echo 'int Upper() { return 41; }' >"$WORK/objects/upper.cpp"
c++ -c "$WORK/objects/lower.cpp" -o "$WORK/objects/lower.o"
c++ -c "$WORK/objects/upper.cpp" -o "$WORK/objects/upper.o"
ar rcs "$WORK/build/numeric/libkalvex_numeric.a" "$WORK/objects/lower.o"
ar rcs "$WORK/build/calculator/libkalvex_calculator.a" "$WORK/objects/upper.o"
said=$("$CHECK" --root "$WORK/src" --build "$WORK/build" 2>&1) && fail "the check passed a call from numeric/ up into calculator/"
grep -q "numeric/ calls up into calculator/: Upper()" <<<"$said" || fail "the check did not name the call that points up: $said"
# The same call the other way round is in order.
rm "$WORK/build/numeric/libkalvex_numeric.a" "$WORK/build/calculator/libkalvex_calculator.a"
ar rcs "$WORK/build/numeric/libkalvex_numeric.a" "$WORK/objects/upper.o"
ar rcs "$WORK/build/calculator/libkalvex_calculator.a" "$WORK/objects/lower.o"
said=$("$CHECK" --root "$WORK/src" --build "$WORK/build" 2>&1) || true
if grep -q "calls up" <<<"$said"; then fail "a call from calculator/ down into numeric/ was taken for one pointing up: $said"; fi
echo "layer probes test passed"
