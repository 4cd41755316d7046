#!/bin/bash
# `make install` into a temporary prefix, then the installed tree checked file by file:
# programs, every skin image, the help page, the manual pages, the desktop entry, the
# software centres' entry and the icons; and the installed key driver draws with the
# installed skins.
# Usage: install_test.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
source=$(cd "$(dirname "$0")/../.." && pwd)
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

# The menu entry and the software centres' entry share the application's id, which is also
# the app id the window gives a Wayland desktop.
id=org.kalvexse.KalvexSE
desktop="$prefix/share/applications/$id.desktop"
need "share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
grep -qx 'Categories=Utility;Calculator;' "$desktop" || fail "desktop entry categories"
grep -qx 'Exec=kalvex' "$desktop" || fail "desktop entry command"
grep -qx 'Icon=kalvex-se' "$desktop" || fail "desktop entry icon"
grep -qx 'StartupWMClass=Kalvex SE' "$desktop" || fail "desktop entry window class"
grep -q "SDL_VIDEO_WAYLAND_WMCLASS\", \"$id\"" "$source/platform/window.cpp" || fail "the Wayland app id is not $id"

metainfo="$prefix/share/metainfo/$id.metainfo.xml"
need "share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" > "$prefix/validate.log" 2>&1 ||
  fail "the metainfo does not validate: $(cat "$prefix/validate.log")"
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launchable"
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "metainfo content rating"
# The newest release listed is this version.
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1)
[ "$newest" = "<release version=\"$version\"" ] || fail "metainfo's newest release is not $version: $newest"
# The screenshots are the README's pictures, at their real sizes.
for picture in portrait landscape panel-schedule; do
  grep -q "!\[$picture\](docs/$picture.png)" "$source/README.md" || fail "the README shows no docs/$picture.png"
  size=$(identify -format 'width="%w" height="%h"' "$source/docs/$picture.png")
  grep -q "<image type=\"source\" $size>https://[^<]*/docs/$picture.png</image>" "$metainfo" ||
    fail "metainfo has no screenshot docs/$picture.png with $size"
done

svg="share/icons/hicolor/scalable/apps/kalvex-se.svg"
need "$svg"
for size in 48 256; do
  icon="share/icons/hicolor/${size}x${size}/apps/kalvex-se.png"
  need "$icon"
  [ "$(identify -format '%wx%h' "$prefix/$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
  # The scalable icon is the same picture: drawn at this size it stays close to the PNG
  # (fonts and edge smoothing differ a little, and only the SVG has digits at 48).
  rsvg-convert -w "$size" -h "$size" "$prefix/$svg" -o "$prefix/svg-$size.png"
  difference=$( (compare -metric RMSE "$prefix/$icon" "$prefix/svg-$size.png" null: 2>&1 || true) | sed 's/.*(\(.*\))/\1/')
  awk -v d="$difference" 'BEGIN { exit !(d < 0.08) }' || fail "the SVG icon at $size differs from the PNG by $difference"
done

# The manual pages: compressed, rendered without a warning, of this version, and naming
# every option the programs' --help names.
for program in kalvex kalvex-keys; do
  page="share/man/man1/$program.1.gz"
  need "$page"
  for device in utf8 ps; do
    warnings=$(zcat "$prefix/$page" | groff -man -t -ww -z -K utf8 -T"$device" 2>&1)
    [ -z "$warnings" ] || fail "$page renders with warnings on $device: $warnings"
  done
  zcat "$prefix/$page" | grep -q "^\.TH .* \"Kalvex SE $version\"" || fail "$page is not of version $version"
  zcat "$prefix/$page" | groff -man -t -K utf8 -Tutf8 -P-cbou > "$prefix/$program.txt" 2>/dev/null
  if usage=$("$prefix/bin/$program" --help 2>/dev/null); then
    for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$usage" | sort -u); do
      grep -q -- "$option" "$prefix/$program.txt" || fail "$page does not describe $option"
    done
  fi
done

# Every library this build drew (one per whole scale and shape) is installed, whole.
libraries=$(cd "$build/skins" && ls -d kalv*)
[ "$(wc -w <<<"$libraries")" -ge 4 ] || fail "the build drew only these skin libraries: $libraries"
installed=$(cd "$prefix/share/kalvex-se/skins" && ls | grep -vx high-contrast)
[ "$installed" = "$libraries" ] || fail "installed skin libraries ($installed) are not the built ones ($libraries)"
# The same libraries in the high-contrast palette, beside them.
contrast=$(cd "$prefix/share/kalvex-se/skins/high-contrast" && ls)
[ "$contrast" = "$libraries" ] || fail "installed high-contrast libraries ($contrast) are not the built ones ($libraries)"
for library in $libraries; do
  need "share/kalvex-se/skins/high-contrast/$library/501.png"
done
for library in $libraries; do
  folder="share/kalvex-se/skins/$library"
  need "$folder/501.png"
  case "$library" in *sq) ;; *) need "$folder/511.png" ;; esac
  for id in $(seq 101 142) $(seq 201 240); do need "$folder/$id.png"; done
done

# Without the build's skins in reach, the installed driver must use the installed ones.
out=$(cd / && env -u KALVEX_SKIN_ROOT "$prefix/bin/kalvex-keys" --screenshot "$prefix/shot.png" 2 + 3 =)
[ "$(echo "$out" | head -1)" = "5.00" ] || fail "installed kalvex-keys printed: $out"
[ -s "$prefix/shot.png" ] || fail "installed kalvex-keys wrote no picture"
# Zoomed, it draws from the installed library of that scale, not a smaller one scaled up.
(cd / && env -u KALVEX_SKIN_ROOT "$prefix/bin/kalvex-keys" --scale 3 --screenshot "$prefix/shot3.png" 2 + 3 = >/dev/null)
[ "$(identify -format '%wx%h' "$prefix/shot3.png")" = "720x882" ] || fail "installed kalvex-keys at --scale 3 drew $(identify -format '%wx%h' "$prefix/shot3.png")"
echo "install tree complete"
