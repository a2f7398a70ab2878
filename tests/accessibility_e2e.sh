#!/usr/bin/env bash
# What a screen reader gets of the program, through the real AT-SPI bridge: on an X server
# of our own (Xvfb) and a private session bus, with the accessibility bus turned on as a
# screen reader turns it on, tests/accessibility_e2e.py walks to the canvas of two views
# and reads their figures.
#
#   accessibility_e2e.sh KESTO5
#
# Exits 77 (skipped) only when the bus or the X server cannot be had; everything lives in
# a temporary directory of its own.
set -euo pipefail

kesto5=$(realpath "$1")
here=$(dirname "$(realpath "$0")")

# Debian's own Python, which has the distribution's pyatspi, whatever else is first on PATH.
python=/usr/bin/python3
for tool in Xvfb dbus-daemon dbus-send "$python"; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done
"$python" -c 'import pyatspi' 2>/dev/null || { echo "FAIL: python3-pyatspi is missing (scripts/install-deps.sh installs it)"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kesto5-a11y-XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

await() {
  local i
  for ((i = 0; i < 200; i++)); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  return 1
}

mkdir -p "$work/run" "$work/home" "$work/cache" "$work/config" "$work/data"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE DESKTOP_STARTUP_ID QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY

Xvfb -displayfd 3 -nolock -nolisten tcp -nolisten unix -noreset -screen 0 1024x768x24 \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
if ! await test -s "$work/display"; then
  echo "SKIPPED: no display server can be had: Xvfb did not start: $(tail -1 "$work/xvfb.log")"
  exit 77
fi
export DISPLAY=":$(head -1 "$work/display")"

# A session bus of our own, listening in our own directory.
dbus-daemon --session --nofork --address="unix:path=$work/bus" --print-address=4 4>"$work/bus-address" \
  >"$work/dbus.log" 2>&1 &
pids+=($!)
if ! await test -s "$work/bus-address"; then
  echo "SKIPPED: no session bus can be had: $(tail -1 "$work/dbus.log")"
  exit 77
fi
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus-address")

# What a screen reader does when it starts: the accessibility bus is started and asked for.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
  { echo "FAIL: the accessibility bus could not be turned on (at-spi2-core)"; exit 1; }

"$kesto5" --data-dir "$work/data" 2>"$work/kesto5.err" &
kpid=$!
pids+=("$kpid")

status=0
timeout 120 "$python" "$here/accessibility_e2e.py" "$kesto5" "$kpid" || status=$?
[ "$status" -eq 0 ] || { echo "kesto5 said: $(cat "$work/kesto5.err")"; exit 1; }
