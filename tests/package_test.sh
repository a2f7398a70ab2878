#!/bin/sh
# The Debian package made from a build tree (cpack -G DEB, as scripts/package.sh makes it)
# and its control fields: what the program needs at run time, Qt's X11 platform among
# it; Qt's Wayland platform recommended, not required; the maintainer; the licence in
# the copyright file.
#   package_test.sh BUILD-DIR CONTACT
# Exits 77 (skipped) when dpkg-deb or dpkg-shlibdeps is not installed.
set -eu
build=$1 contact=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (package dpkg-dev)"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kesto5-package-test.XXXXXX")
# cpack installs through the build tree's install script, which rewrites the manifest
# that a user's own install wrote and the README's uninstall reads: it is put back.
manifest=$build/install_manifest.txt
had_manifest=0
if [ -f "$manifest" ]; then cp -p "$manifest" "$work/manifest"; had_manifest=1; fi
restore() {
  if [ "$had_manifest" = 1 ]; then cp -p "$work/manifest" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap restore EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/kesto5_*.deb)
field() { dpkg-deb -f "$deb" "$1"; }
# The package names of a relation field, one a line.
names() { field "$1" | tr ',' '\n' | sed 's/^ *//; s/[ (].*//'; }

[ "$(field Package)" = kesto5 ] || fail "the package is $(field Package)"
for needed in fonts-dejavu-extra qt6-qpa-plugins libqt6widgets6 libqt6gui6 libqt6core6 libxcb1 \
              libwayland-client0; do
  names Depends | grep -qx "$needed" || fail "Depends lacks $needed: $(field Depends)"
done
! names Depends | grep -qx qt6-wayland || fail "Depends requires qt6-wayland, which is only recommended"
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends is '$(field Recommends)', not qt6-wayland"
# Nothing public in a library folder, so no ldconfig call in a maintainer script.
dpkg-deb -e "$deb" "$work/control"
for script in postinst postrm; do
  [ ! -e "$work/control/$script" ] || fail "the package has a $script: $(cat "$work/control/$script")"
done
[ "$(field Maintainer)" = "$contact" ] || fail "the maintainer is '$(field Maintainer)', not '$contact'"

dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/kesto5/copyright >"$work/copyright"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$work/copyright" ||
  fail "the copyright file is not in the machine-readable format"
[ "$(grep -c '^License: MIT$' "$work/copyright")" = 2 ] || fail "the copyright file does not give the MIT licence and its text"
grep -qx "Upstream-Contact: $contact" "$work/copyright" || fail "the copyright file's contact is not '$contact'"
! grep -qi 'all rights reserved' "$work/copyright" || fail "the copyright file still reserves all rights"
