#!/bin/bash
# `make package` into a temporary folder, then the Debian package checked: its control
# fields, a dependency on the package of every shared library the programs link, and a
# file list that is exactly what `make install` installs under /usr.
# Usage: package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "package: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -20 "$work/cpack.log")"
arch=$(dpkg --print-architecture)
deb="$work/out/kalvex-se_${version}_$arch.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kalvex-se ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = math ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[ -n "$(field Homepage)" ] || fail "no Homepage"
# A synopsis, then a long description in lines a terminal shows whole.
description=$(field Description)
[ "$(head -1 <<<"$description")" = "keypad financial calculator for the desktop" ] || fail "synopsis: $description"
[ "$(wc -l <<<"$description")" -gt 3 ] || fail "no long description"
awk 'length > 80 { exit 1 }' <<<"$description" || fail "a description line is longer than 80 characters"

# Depends: the package of every library the programs link, found here from the programs
# themselves, and the fonts they open by name; xdg-utils (F1's browser) is recommended.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
has_dependency() { grep -qx "$1" <<<"$depends"; }
# The package that holds a file: merged /usr lists some under /lib, some under /usr/lib.
owner_of() {
  local path
  for path in "$1" "$(realpath "$1")" "/usr${1#/usr}" "${1#/usr}"; do
    dpkg -S "$path" 2>/dev/null | grep -v '^diversion' | head -1 | cut -d: -f1 | grep . && return 0
  done
  return 1
}
for program in kalvex kalvex-keys; do
  linked=$(ldd "$build/$program")
  for library in $(objdump -p "$build/$program" | awk '$1 == "NEEDED" { print $2 }'); do
    # ldd writes "name => path", and the dynamic loader by its path alone.
    path=$(awk -v l="$library" '$1 == l && $2 == "=>" { print $3; exit } $1 ~ "/" l "$" { print $1; exit }' <<<"$linked")
    [ -n "$path" ] || fail "$program links $library, which this machine cannot find"
    owner=$(owner_of "$path") || fail "no package holds $path"
    has_dependency "$owner" || fail "$program links $library of $owner, which Depends does not name: $(field Depends)"
  done
done
# fontconfig, libpng, FreeType, Xlib and cairo are opened with dlopen, which no library
# scan sees.
for package in fonts-wine fonts-dejavu-core libfontconfig1 libpng16-16 libfreetype6 libx11-6 libcairo2; do
  has_dependency "$package" || fail "Depends does not name $package: $(field Depends)"
done
# Each package once.
twice=$(sort <<<"$depends" | uniq -d)
[ -z "$twice" ] || fail "Depends names $twice more than once: $(field Depends)"
# What the programs open with dlopen is not linked: kalvex-keys computing without a picture
# starts where none of it is installed, and the calculator starts without cairo.
for program in kalvex kalvex-keys; do
  ! objdump -p "$build/$program" | grep -E 'NEEDED.*(libpng|libfreetype|libX11|libfontconfig|libcairo|libatk|libglib|libgobject|libdbus)' ||
    fail "$program links a library it should open only when it draws"
done
suggests=$(field Suggests | tr ',' '\n' | sed 's/^ *//; s/ .*//')
grep -qx cups-client <<<"$suggests" || fail "Suggests does not name cups-client (lp): $(field Suggests)"
recommends=$(field Recommends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
grep -qx xdg-utils <<<"$recommends" || fail "Recommends does not name xdg-utils: $(field Recommends)"
# What assistive technology needs, opened with dlopen only when it is on.
for package in libdbus-1-3 libglib2.0-0 libatk1.0-0 libatk-bridge2.0-0; do
  grep -qx "$package" <<<"$recommends" || fail "Recommends does not name $package: $(field Recommends)"
done
# The SDL2 linked in opens X's libraries itself, which no library scan sees.
if ! objdump -p "$build/kalvex" | grep -q 'NEEDED.*libSDL2'; then
  for package in libxext6; do
    has_dependency "$package" || fail "Depends does not name $package: $(field Depends)"
  done
  grep -qx libwayland-client0 <<<"$recommends" || fail "Recommends does not name Wayland's libraries: $(field Recommends)"
fi

# The files: what an install under /usr puts there, no more and no less, owned by root,
# programs executable and everything else plain.
DESTDIR="$work/staged" cmake --install "$build" --prefix /usr > /dev/null
(cd "$work/staged" && find . -type f | sort) > "$work/installed"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort > "$work/packed"
diff "$work/installed" "$work/packed" > "$work/files.diff" ||
  fail "the package's files differ from an install's (< install, > package): $(cat "$work/files.diff")"
for file in ./usr/bin/kalvex ./usr/bin/kalvex-keys ./usr/share/kalvex-se/help/kalvex-se.html \
  ./usr/share/kalvex-se/skins/kalv192/501.png ./usr/share/man/man1/kalvex.1.gz ./usr/share/man/man1/kalvex-keys.1.gz \
  ./usr/share/applications/org.kalvexse.KalvexSE.desktop ./usr/share/metainfo/org.kalvexse.KalvexSE.metainfo.xml \
  ./usr/share/icons/hicolor/48x48/apps/kalvex-se.png ./usr/share/icons/hicolor/256x256/apps/kalvex-se.png \
  ./usr/share/icons/hicolor/scalable/apps/kalvex-se.svg; do
  grep -qx "$file" "$work/packed" || fail "the package has no $file"
done
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' || fail "files not owned by root"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ && $6 ~ /^\.\/usr\/bin\// && $1 != "-rwxr-xr-x" { print; bad = 1 }
                          $1 !~ /^d/ && $6 !~ /^\.\/usr\/bin\// && $1 != "-rw-r--r--" { print; bad = 1 }
                          $1 ~ /^d/ && $1 != "drwxr-xr-x" { print; bad = 1 } END { exit bad }' ||
  fail "files with unusual permissions"
# Shipped programs carry no debugging sections.
dpkg-deb -x "$deb" "$work/unpacked"
for program in kalvex kalvex-keys; do
  sections=$(objdump -h "$work/unpacked/usr/bin/$program")
  ! grep -q '\.debug_' <<<"$sections" || fail "$program is not stripped"
done
echo "package $(basename "$deb") complete"
