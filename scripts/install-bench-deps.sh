#!/bin/sh
# Installs the Debian packages `make bench` compares the calculator with: Gnumeric's
# ssconvert (a spreadsheet recalculating payments) and qalc (a calculator reading
# expressions). Only the benchmark needs them; the build and the tests do not.
# As root it runs apt-get itself; otherwise it prints the exact command and fails.
set -eu
PACKAGES="gnumeric qalc"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages for the benchmark:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing
else
  echo "Missing Debian packages for the benchmark:$missing" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y$missing" >&2
  exit 1
fi
