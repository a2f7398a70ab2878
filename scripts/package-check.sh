#!/usr/bin/env bash
# The Debian package on a Debian 12 that has nothing of the project: installed without its
# recommended packages, it must start its subcommands and its window under an X server;
# with qt6-wayland added, the window must run natively under a Wayland compositor.
# Run as root in a fresh system, for instance in a new chroot:
#
#   KESTO_EXTRA=$(scripts/package.sh) /work/shared/tools/fresh-debian 'scripts/package-check.sh kesto5_*.deb'
#
# The window runs are the end-to-end scripts, on the installed /usr/bin/kesto5. Their
# tools are installed only after the package, so that none of them can stand in for a
# dependency the package failed to name.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: package-check.sh PACKAGE.deb" >&2; exit 2; }
deb=$(realpath "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "package-check.sh: run it as root, in a system of its own" >&2; exit 2; }

step() { echo "== $*"; }
fail() { echo "FAIL: $*"; exit 1; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
install() { apt-get install -y -qq --no-install-recommends "$@" >/dev/null; }
# An end-to-end script that skips has not checked anything here.
run_e2e() {
  local code=0
  bash "$@" || code=$?
  [ "$code" -eq 0 ] || fail "$(basename "$1") ended with $code"
}

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq

step "the package, without what it recommends"
installed kesto5 && fail "kesto5 is installed already: this is no fresh system"
install "$deb"
installed qt6-wayland && fail "qt6-wayland came with the package, though it is only recommended"
version=$(kesto5 --version) || fail "kesto5 --version failed"
echo "$version"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kesto5 report frequency --window 5 --bonus excluded >"$work/report.txt" || fail "kesto5 report failed"
kesto5 render main --output "$work/main.png" || fail "kesto5 render failed"
missing=$(ldd /usr/lib/kesto5/libkesto5_gui.so | grep 'not found' || true)
[ -z "$missing" ] || fail "the window library lacks: $missing"

step "the window under an X server (Xvfb)"
install xvfb xdotool openbox x11-utils imagemagick
run_e2e "$root/scripts/desktop-e2e.sh" /usr/bin/kesto5

step "the window under a Wayland compositor (sway), with qt6-wayland"
install qt6-wayland sway wtype grim jq
# The compositor shares its buffers through /dev/shm. A chroot whose /dev is the host's,
# bound without what is mounted under it, has there only a directory that root alone
# may write: it gets a shared memory file system of its own for the run.
if ! mountpoint -q /dev/shm; then
  mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs /dev/shm
  trap 'umount /dev/shm; rm -rf "$work"' EXIT
fi
run_e2e "$root/scripts/wayland-e2e.sh" /usr/bin/kesto5 -

step "all passed"
