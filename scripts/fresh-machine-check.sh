#!/bin/bash
# Proves the README's set-up on a fresh machine: builds a minimal Debian 12 root (the base
# system with git, make and ca-certificates, nothing else), clones the commit under test
# into it and runs the README's test command there as root, exactly as the README writes it.
# Then it builds the Debian package, installs it with apt as a user would (its dependencies
# come from the mirror), and checks the installed calculator: its version, its menu entry,
# and the window smoke tests run against the installed programs with the build tree moved
# out of their reach.
#
# Usage (as root): scripts/fresh-machine-check.sh [COMMIT]
#   COMMIT defaults to HEAD of this clone. Nothing is kept between runs: every run starts
#   from a new root, as a new user's machine would. KALVEX_FRESH_KEEP=1 keeps the root for
#   a look after a failure; KALVEX_FRESH_DIR picks where it is made (default /var/tmp).
set -euo pipefail

say() { echo "fresh-machine-check: $*" >&2; }

top=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
commit=$(git -C "$top" rev-parse --verify "${1:-HEAD}^{commit}")

if [ "$(id -u)" -ne 0 ]; then
  say "must run as root (it makes a Debian root with debootstrap and enters it with chroot)"
  exit 1
fi

# The README's test command, taken from its set-up block: the line that starts with "make test".
test_command=$(sed -n '/^```sh$/,/^```$/p' "$top/README.md" | sed -n 's/^\(make test[^#]*\).*$/\1/p' | head -1 |
  sed 's/[[:space:]]*$//')
if [ -z "$test_command" ]; then
  say "the README's set-up block has no 'make test' line"
  exit 1
fi

# The tool that makes the root is the check's own, not the project's: the host gets it.
if ! command -v debootstrap >/dev/null 2>&1; then
  say "installing debootstrap on this machine"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null ||
    { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null; }
fi

# The Debian mirror this machine already uses; the project names none of its own.
mirror=$(sed -n 's|^URIs:[[:space:]]*\(http[^[:space:]]*/debian\)/*[[:space:]]*$|\1|p' \
  /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1)
if [ -z "$mirror" ]; then
  mirror=$(sed -n 's|^deb[[:space:]]\+\(http[^[:space:]]*/debian\)/*[[:space:]]\+bookworm[[:space:]].*|\1|p' \
    /etc/apt/sources.list 2>/dev/null | head -1)
fi
mirror=${mirror:-http://deb.debian.org/debian}
security=${mirror%/debian}/debian-security

work=$(mktemp -d "${KALVEX_FRESH_DIR:-/var/tmp}/kalvex-fresh.XXXXXX")
root=$work/root
log=$work/debootstrap.log
mounted=()

cleanup() {
  local status=$?
  # Whatever the tests left running inside (an X server, the calculator) goes first, so
  # the mounts can be let go.
  local pid
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    if [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ]; then kill -9 "$pid" 2>/dev/null || true; fi
  done
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
  if [ "$status" -ne 0 ] && [ "${KALVEX_FRESH_KEEP:-0}" = 1 ]; then
    say "the root is kept in $root"
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

started=$SECONDS
say "making a minimal Debian 12 root from $mirror"
if ! debootstrap --variant=minbase --include=git,make,ca-certificates bookworm "$root" "$mirror" >"$log" 2>&1; then
  say "cannot make the fresh Debian 12 root in $root: debootstrap failed; its last lines:"
  tail -15 "$log" >&2
  exit 1
fi
made=$SECONDS

# What a freshly installed machine has: its mirror (the main suite, updates and security
# fixes), a resolver, and the kernel's file systems.
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
for fs in proc sys dev dev/pts; do
  mkdir -p "$root/$fs"
  mount --bind "/$fs" "$root/$fs"
  mounted+=("$root/$fs")
done
mkdir -p "$root/dev/shm"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mounted+=("$root/dev/shm")

git clone --quiet --no-hardlinks "$top" "$root/root/kalvex-se"
git -C "$root/root/kalvex-se" checkout --quiet --detach "$commit"
# A clone of a clone points at this machine's folder; the new user's points nowhere here.
git -C "$root/root/kalvex-se" remote remove origin

say "running '$test_command' in a clone of ${commit:0:12} as root"
status=0
chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c "cd /root/kalvex-se && $test_command" || status=$?
finished=$SECONDS
say "root made in $((made - started)) s; '$test_command' took $((finished - made)) s and ended with status $status"
if [ "$status" -ne 0 ]; then
  say "FAILED: the README's set-up does not hold on a fresh Debian 12"
  exit "$status"
fi

say "building the Debian package, installing it with apt and checking the installed calculator"
chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -euo pipefail -c '
    cd /root/kalvex-se
    make package
    debs=(build/kalvex-se_*.deb)
    [ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || { echo "make package made no single package: ${debs[*]}" >&2; exit 1; }
    # apt, not dpkg: the dependencies the package names come from the mirror.
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "./${debs[0]}"
    version=$(sed -n "s/^project(KalvexSE VERSION \([0-9.]*\).*/\1/p" CMakeLists.txt)
    shown=$(kalvex --version)
    [ "$shown" = "kalvex (Kalvex SE) $version" ] || { echo "kalvex --version printed: $shown" >&2; exit 1; }
    echo "installed: $shown"
    # The menu entry starts the installed program.
    entry=/usr/share/applications/org.kalvexse.KalvexSE.desktop
    command=$(sed -n "s/^Exec=\([^ ]*\).*/\1/p" "$entry")
    program=$(command -v "$command") || { echo "the menu entry runs $command, which is not on PATH" >&2; exit 1; }
    dpkg -S "$program" | grep -q "^kalvex-se: " || { echo "the menu entry runs $program, not the package'"'"'s" >&2; exit 1; }
    echo "the menu entry runs $program"
    # The installed programs must do without the build tree: out of their reach it goes.
    mv build build.away
    status=0
    tests/app/window_smoke_test.sh /usr/bin/kalvex /usr/bin/kalvex-keys || status=$?
    [ "$status" -eq 0 ] && { tests/app/wayland_smoke_test.sh /usr/bin/kalvex /usr/bin/kalvex-keys || status=$?; }
    mv build.away build
    exit "$status"
  ' || status=$?
installed=$SECONDS
say "package built, installed and checked in $((installed - finished)) s, ending with status $status"
[ "$status" -eq 0 ] || say "FAILED: the package does not install or run as it should on a fresh Debian 12"
exit "$status"
