#!/bin/bash
# `make install` into a temporary prefix, then the installed tree checked file by file:
# programs, every skin image, the help page, the desktop entry and both icon sizes; and the
# installed key driver draws with the installed skins.
set -euo pipefail
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null

fail() { echo "install: $*" >&2; exit 1; }
need() { [ -f "$prefix/$1" ] || fail "missing $1"; }

need bin/kalvex
need bin/kalvex-keys
[ -x "$prefix/bin/kalvex" ] && [ -x "$prefix/bin/kalvex-keys" ] || fail "programs are not executable"
need share/kalvex-se/help/kalvex-se.html
grep -q 'id="Main_Contents"' "$prefix/share/kalvex-se/help/kalvex-se.html" || fail "help page has no main contents"

desktop="$prefix/share/applications/kalvex-se.desktop"
need share/applications/kalvex-se.desktop
grep -qx 'Categories=Utility;Calculator;' "$desktop" || fail "desktop entry categories"
grep -qx 'Exec=kalvex' "$desktop" || fail "desktop entry command"
grep -qx 'Icon=kalvex-se' "$desktop" || fail "desktop entry icon"

for size in 48 256; do
  icon="share/icons/hicolor/${size}x${size}/apps/kalvex-se.png"
  need "$icon"
  [ "$(identify -format '%wx%h' "$prefix/$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
done

for library in kalv096 kalv096sq kalv192 kalv192sq; do
  folder="share/kalvex-se/skins/$library"
  need "$folder/501.png"
  case "$library" in *sq) ;; *) need "$folder/511.png" ;; esac
  for id in $(seq 101 142) $(seq 201 240); do need "$folder/$id.png"; done
done

# Without the build's skins in reach, the installed driver must use the installed ones.
out=$(cd / && env -u KALVEX_SKIN_ROOT "$prefix/bin/kalvex-keys" --screenshot "$prefix/shot.png" 2 + 3 =)
[ "$(echo "$out" | head -1)" = "5.00" ] || fail "installed kalvex-keys printed: $out"
[ -s "$prefix/shot.png" ] || fail "installed kalvex-keys wrote no picture"
echo "install tree complete"
