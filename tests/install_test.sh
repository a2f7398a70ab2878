#!/bin/sh
# cmake --install into a temporary DESTDIR, as a user or a package build runs it.
#   install_test.sh files BUILD-DIR APP-ID       every file in its place, and nothing else
#   install_test.sh validators BUILD-DIR APP-ID  the desktop entry and metainfo validate
#   install_test.sh libraries BUILD-DIR APP-ID   the program and its window library use the
#                                                system's shared C++ runtime, SQLite and zlib
# Exits 77 (skipped) when no validator is installed.
set -eu
part=$1 build=$2 id=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/kesto5-install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
root=$work/root
prefix=$root/usr/local

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The component keeps the build tree's install_manifest.txt, which a user's own install
# wrote and the README's uninstall reads; the test's manifest gets a name of its own.
DESTDIR=$root cmake --install "$build" --prefix /usr/local --component Unspecified >"$work/install.log" ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
manifest=$build/install_manifest_Unspecified.txt

# The width and height a PNG file states in its header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8 }'
}

case $part in
files)
  [ -x "$prefix/bin/kesto5" ] || fail "no bin/kesto5"
  version=$("$prefix/bin/kesto5" --version) || fail "the installed kesto5 --version failed"
  case $version in "kesto5 "*) ;; *) fail "kesto5 --version printed '$version'" ;; esac

  desktop=$prefix/share/applications/$id.desktop
  [ -f "$desktop" ] || fail "no desktop entry $id.desktop"
  grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
  grep -qx "Exec=kesto5" "$desktop" || fail "the desktop entry does not start kesto5"
  metainfo=$prefix/share/metainfo/$id.metainfo.xml
  [ -f "$metainfo" ] || fail "no metainfo $id.metainfo.xml"
  grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"

  for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
    [ -f "$icon" ] || fail "no ${size}x$size icon"
    [ "$(png_size "$icon")" = "${size}x$size" ] || fail "the ${size}x$size icon is $(png_size "$icon")"
  done
  svg=$prefix/share/icons/hicolor/scalable/apps/$id.svg
  [ -f "$svg" ] || fail "no scalable icon"
  grep -q "<svg " "$svg" || fail "the scalable icon is not an SVG"

  man=$prefix/share/man/man1/kesto5.1.gz
  [ -f "$man" ] || fail "no manual page"
  gzip -dc "$man" | grep -q '^\.TH KESTO5 1 ' || fail "the manual page is not kesto5(1)"
  [ -f "$prefix/share/doc/kesto5/copyright" ] || fail "no copyright file"
  gzip -dc "$prefix/share/doc/kesto5/changelog.gz" | head -n 1 | grep -q "^kesto5 (${version#kesto5 })" ||
    fail "the changelog does not start with version ${version#kesto5 }"

  # Everything installed is in the manifest, so removing what it lists uninstalls all.
  # The manifest names the files without DESTDIR, as they would stand in /usr/local.
  [ -f "$manifest" ] || fail "no install manifest"
  (cd "$root" && find . -type f -o -type l | sed 's/^\.//' | sort) >"$work/installed"
  sort "$manifest" >"$work/listed"
  cmp -s "$work/installed" "$work/listed" || {
    diff "$work/listed" "$work/installed" >&2 || true
    fail "the manifest does not list exactly the installed files"
  }
  sed "s|^|$root|" "$work/listed" | xargs rm -f
  left=$(find "$root" -type f)
  [ -z "$left" ] || fail "files are left after removing the manifest's: $left"
  ;;
validators)
  validated=0
  if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    validated=1
  else
    echo "skipped: desktop-file-validate is not installed (package desktop-file-utils)"
  fi
  if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" 2>&1) || fail "appstreamcli validate: $out"
    ! printf '%s\n' "$out" | grep -q '^[EW]:' || fail "appstreamcli validate: $out"
    validated=1
  else
    echo "skipped: appstreamcli is not installed (package appstream)"
  fi
  [ "$validated" = 1 ] || exit 77
  ;;
libraries)
  # One SQLite and one C++ runtime in every process: both files name the system's shared
  # libraries, resolve them from the system, and carry no copy of their code.
  for file in "$prefix/bin/kesto5" "$prefix/lib/kesto5/libkesto5_gui.so"; do
    [ -f "$file" ] || fail "no $file"
    needed=$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    for lib in libstdc++.so.6 libgcc_s.so.1 libsqlite3.so.0 libz.so.1; do
      printf '%s\n' "$needed" | grep -qx "$lib" || fail "$file does not need the shared $lib: $needed"
      ldd "$file" | grep -q "^[[:space:]]*$lib => /" || fail "$file does not resolve $lib from the system"
    done
    copied=$(nm --defined-only "$file" 2>/dev/null; nm -D --defined-only "$file" 2>/dev/null) 
    for symbol in sqlite3_open_v2 deflate adler32 __cxa_throw; do
      ! printf '%s\n' "$copied" | grep -q " [TtWw] $symbol\$" || fail "$file carries its own $symbol"
    done
  done
  ;;
*)
  fail "unknown part '$part'"
  ;;
esac
