#!/bin/sh
# The portable core (engine, finance, flows_stats) may include only the C++ standard
# library and its own headers; anything else would tie it to a platform.
cd "$(dirname "$0")/.." || exit 2
bad=$(grep -rnE '^[[:space:]]*#[[:space:]]*include' engine finance flows_stats |
      grep -vE '#[[:space:]]*include[[:space:]]*("(engine|finance|flows_stats)/[a-z_]+\.h"|<[a-z_]+>)')
if [ -n "$bad" ]; then
  echo "The core includes headers outside the standard library:"
  echo "$bad"
  exit 1
fi
echo "core includes: standard library and core headers only"
