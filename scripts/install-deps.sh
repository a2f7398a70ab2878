#!/usr/bin/env bash
# Installs the Debian packages the build needs (and any named as arguments), or says
# which ones are missing.
# As root it runs apt-get itself; otherwise it prints the one line to run and fails.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev libxcb1-dev
          libwayland-dev libfontconfig-dev fonts-dejavu-extra libsqlite3-dev zlib1g-dev hyperfine)
# The desktop end-to-end test: an X server, input, a window manager, window facts and
# screenshots.
packages+=(xvfb xdotool openbox x11-utils imagemagick)
# The start-up benchmark watches a window's drawing and clicks it (DAMAGE, XTEST).
packages+=(libxcb-damage0-dev libxcb-xtest0-dev)
# The same on Wayland: Qt's Wayland platform, a compositor that runs headless, its IPC
# (swaymsg), keys, screenshots, the tree's JSON, and the activation protocol's
# description for the test's token client.
packages+=(qt6-wayland sway wtype grim jq wayland-protocols)
# The accessibility end-to-end test: a session bus, the AT-SPI bus and registry, and the
# Python binding screen readers use.
packages+=(dbus-daemon dbus-bin at-spi2-core python3-pyatspi)
# The install tests validate the desktop entry, the AppStream metainfo and the manual page.
packages+=(desktop-file-utils appstream groff-base)
# The store benchmark counts the peak memory of an import with /usr/bin/time; the start-up
# benchmark sets a start against the sqlite3 shell printing the same rows.
packages+=(time sqlite3)
# cpack computes the package's library dependencies with dpkg-shlibdeps and file.
packages+=(dpkg-dev file)
# Whatever the calling script needs besides (the fuzzers' clang).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
