#!/usr/bin/env bash
# Makes the Debian package in an optimised build of its own (build-package/) and prints
# the path of the .deb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$root/build-package
"$root/scripts/install-deps.sh" >&2
# Debian's own flags for its packages: -O2 and hardening, and no assertions.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -DNDEBUG"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
  -DKESTO5_TESTS=OFF -DKESTO5_BENCHMARKS=OFF >&2
cmake --build "$dir" >&2
rm -f "$dir"/kesto5_*.deb
(cd "$dir" && cpack -G DEB >&2)
ls "$dir"/kesto5_*.deb
