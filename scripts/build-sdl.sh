#!/bin/sh
# Builds the SDL2 the calculator links, into .deps/ (once; later runs find it built).
#
# Debian's libsdl2 links the sound servers and their codecs, D-Bus, systemd, DRM and
# Wayland into every process that uses it: some 35 libraries and 3 MB of memory a
# calculator never uses. This is the same SDL2 source Debian 12 builds (2.26.5), checked
# against the SHA-256 its source package lists, made as a static library with video and
# timers only. X and Wayland are loaded when the window opens on them, as upstream SDL2
# does by default.
#
# KALVEX_SYSTEM_SDL=1 skips this: the build then links Debian's libsdl2 (heavier, same
# behaviour); that is also the way on a machine that cannot download the source.
set -eu

VERSION=2.26.5
ARCHIVE=libsdl2_$VERSION+dfsg.orig.tar.gz
SHA256=b3f2c822151804125d08db94c65852f711c2e5df2145a59da120748dc32eb9c3
# The archive's own mirror first, then the snapshot archive that keeps every release.
URLS="http://deb.debian.org/debian/pool/main/libs/libsdl2/libsdl2_$VERSION%2Bdfsg.orig.tar.gz
https://snapshot.debian.org/archive/debian/20230405T000000Z/pool/main/libs/libsdl2/libsdl2_$VERSION%2Bdfsg.orig.tar.gz"

# What a calculator window needs; a change here rebuilds.
OPTIONS="-DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON -DSDL_TEST=OFF
-DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON -DSDL_CCACHE=OFF -DSDL_RPATH=OFF
-DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF
-DSDL_DBUS=OFF -DSDL_IBUS=OFF -DSDL_KMSDRM=OFF -DSDL_VULKAN=OFF -DSDL_RPI=OFF -DSDL_VIVANTE=OFF
-DSDL_OFFSCREEN=OFF -DSDL_X11_SHARED=ON -DSDL_WAYLAND_SHARED=ON
-DSDL_X11_XCURSOR=OFF -DSDL_X11_XDBE=OFF -DSDL_X11_XINPUT=OFF -DSDL_X11_XFIXES=OFF -DSDL_X11_XRANDR=OFF
-DSDL_X11_XSCRNSAVER=OFF -DSDL_X11_XSHAPE=OFF"

ROOT=$(cd "$(dirname "$0")/.." && pwd)
DEPS=$ROOT/.deps
PREFIX=$DEPS/sdl2
STAMP="$VERSION $SHA256 $(echo "$OPTIONS" | tr '\n' ' ')"

if [ "${KALVEX_SYSTEM_SDL:-0}" = 1 ]; then
  rm -rf "$PREFIX"
  exit 0
fi
if [ -f "$PREFIX/built-with" ] && [ "$(cat "$PREFIX/built-with")" = "$STAMP" ]; then
  exit 0
fi

give_up() {
  echo "build-sdl: $1" >&2
  echo "build-sdl: to build with Debian's libsdl2 instead, run: KALVEX_SYSTEM_SDL=1 make ..." >&2
  exit 1
}

mkdir -p "$DEPS/downloads"
tarball=$DEPS/downloads/$ARCHIVE
checked() { [ -f "$tarball" ] && echo "$SHA256  $tarball" | sha256sum -c --status; }
if ! checked; then
  for url in $URLS; do
    echo "build-sdl: fetching SDL2 $VERSION source from $url"
    if command -v curl >/dev/null 2>&1; then
      curl -fsSL --retry 3 -m 300 -o "$tarball.part" "$url" || continue
    else
      wget -q -T 300 -O "$tarball.part" "$url" || continue
    fi
    mv "$tarball.part" "$tarball"
    checked && break
    echo "build-sdl: $url gave a file with another SHA-256; not used" >&2
    rm -f "$tarball"
  done
  checked || give_up "could not fetch SDL2 $VERSION's source with SHA-256 $SHA256"
fi

work=$(mktemp -d "$DEPS/sdl2-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
tar -xzf "$tarball" -C "$work"
echo "build-sdl: building SDL2 $VERSION (video and timers only) into .deps/sdl2"
# shellcheck disable=SC2086
cmake -S "$work/SDL2-$VERSION" -B "$work/build" -G Ninja -DCMAKE_INSTALL_PREFIX="$work/prefix" $OPTIONS \
  >"$work/configure.log" 2>&1 || { tail -40 "$work/configure.log" >&2; give_up "configuring SDL2 failed"; }
cmake --build "$work/build" -j "$(nproc 2>/dev/null || echo 2)" >"$work/build.log" 2>&1 ||
  { tail -40 "$work/build.log" >&2; give_up "building SDL2 failed"; }
cmake --install "$work/build" >"$work/install.log" 2>&1 || { tail -20 "$work/install.log" >&2; give_up "installing SDL2 failed"; }
# The installed files name the prefix they were made for: put them where they will stay.
sed -i "s|$work/prefix|$PREFIX|g" "$work/prefix/lib/pkgconfig/sdl2.pc" "$work/prefix/bin/sdl2-config" 2>/dev/null || true
echo "$STAMP" >"$work/prefix/built-with"
rm -rf "$PREFIX"
mv "$work/prefix" "$PREFIX"
