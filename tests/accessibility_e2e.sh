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
script=$(realpath "${2:-$here/accessibility_e2e.py}")

. "$here/../scripts/e2e-common.sh"

# Debian's own Python, which has the distribution's pyatspi, whatever else is first on PATH.
python=/usr/bin/python3
need_tools Xvfb dbus-daemon dbus-send xdotool "$python"
"$python" -c 'import pyatspi' 2>/dev/null || { echo "FAIL: python3-pyatspi is missing (scripts/install-deps.sh installs it)"; exit 1; }

make_work_dir a11y
private_session data
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE DESKTOP_STARTUP_ID QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
start_xvfb 1024x768

# A session bus of our own, listening in our own directory.
dbus-daemon --session --nofork --address="unix:path=$work/bus" --print-address=4 4>"$work/bus-address" \
  >"$work/dbus.log" 2>&1 &
pids+=($!)
await test -s "$work/bus-address" || skip "no session bus can be had: $(tail -1 "$work/dbus.log")"
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus-address")

# What a screen reader does when it starts: the accessibility bus is started and asked for.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
  { echo "FAIL: the accessibility bus could not be turned on (at-spi2-core)"; exit 1; }

"$kesto5" --data-dir "$work/data" 2>"$work/kesto5.err" &
kpid=$!
pids+=("$kpid")

status=0
timeout 240 "$python" "$script" "$kesto5" "$kpid" || status=$?
[ "$status" -eq 0 ] || { echo "kesto5 said: $(cat "$work/kesto5.err")"; exit 1; }
# A script that ended the program: it must have ended as a program ends, not by a crash.
if ! kill -0 "$kpid" 2>/dev/null; then
  exited=0
  wait "$kpid" || exited=$?
  [ "$exited" -eq 0 ] || { echo "FAIL: the program ended with status $exited; it said: $(cat "$work/kesto5.err")"; exit 1; }
fi
