#!/bin/sh
# Installs the Debian packages the build, the tests and the application need.
# As root it runs apt-get itself; otherwise it prints the exact command and fails.
set -eu
PACKAGES="cmake ninja-build g++ pkg-config make
libsdl2-dev libxext-dev libwayland-dev libxkbcommon-dev libdecor-0-dev libegl-dev libgles-dev libgl-dev curl ca-certificates
libpng-dev libfontconfig1-dev libfreetype-dev libx11-dev libxdamage-dev
libatk1.0-dev libdbus-1-dev libatk-bridge2.0-0 libglib2.0-0
libcairo2-dev libpango1.0-dev fonts-wine fonts-dejavu-core
libgtest-dev libgmock-dev libbenchmark-dev
xvfb xfonts-base xdotool x11-utils x11-apps imagemagick xdg-utils xclip clang libclang-rt-14-dev
openbox wmctrl matchbox-window-manager poppler-utils
dpkg-dev file groff-base desktop-file-utils appstream librsvg2-bin
weston libegl1 libgl1-mesa-dri libdecor-0-plugin-1-cairo
dbus-daemon at-spi2-core python3-pyatspi"
# Tools a test reads results back with (Gnumeric's ssconvert opens the exported CSV as a
# spreadsheet). Installed with the rest; a user who cannot install packages still builds and
# tests, and those tests say they skip.
TEST_TOOLS="gnumeric"

missing_of() {
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      printf ' %s' "$p"
    fi
  done
}
# shellcheck disable=SC2086
missing=$(missing_of $PACKAGES)
# shellcheck disable=SC2086
missing_tools=$(missing_of $TEST_TOOLS)
[ -z "$missing$missing_tools" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages:$missing$missing_tools"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing $missing_tools
elif [ -n "$missing" ]; then
  echo "Missing Debian packages:$missing$missing_tools" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y$missing$missing_tools" >&2
  exit 1
else
  echo "Optional test tools missing:$missing_tools (the tests that need them skip)." >&2
  echo "Install them with: sudo apt-get install -y$missing_tools" >&2
fi
