#!/usr/bin/env bash
# One whole scale at any Qt factor, on a real X server (Xvfb) under a window manager: for
# QT_SCALE_FACTOR 1, 1.25, 1.5, 1.75, 2 and 3, and for screens of 144 and 192 dpi, the
# client area (menu bar included) is exactly 638 x 459 times the whole scale before and
# after the first view opens, the frame does not move, and the canvas on the screen equals
# `kesto5 render VIEW --scale S`. On a 1024 x 768 screen, where 2 does not fit, the scale
# is 1, whether the factor is named or the screen's own.
#
#   scale_e2e.sh KESTO5
#
# Exits 77 (skipped) only when no X server can be had; everything lives in a temporary
# directory of its own.
set -euo pipefail

kesto5=$(realpath "$1")

. "$(dirname "$(realpath "$0")")/../scripts/e2e-common.sh"

command -v Xvfb >/dev/null || skip "no display server can be had: Xvfb is not installed (scripts/install-deps.sh installs it)"
need_tools xdotool openbox xwininfo xprop import compare convert

make_work_dir scale
private_session data
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE DESKTOP_STARTUP_ID QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
  QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR_ROUNDING_POLICY

title="Corvessa 'Kesto 5' Lottery Analyzer"
xserver="" wm=""

# An X server of `$1` pixels and a window manager on it.
start_screen() {
  [ -z "$wm" ] || { kill "$wm" "$xserver"; wait "$wm" "$xserver" 2>/dev/null || true; }
  start_xvfb "$1"
  xserver=$xvfb_pid
  openbox >"$work/openbox.log" 2>&1 &
  wm=$!
  pids+=("$wm")
  # Ready once it has told the work area, the last thing it does on starting.
  local size=$1
  workarea_ready() { xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= 0, 0, ${size%x*}, ${size#*x}"; }
  await workarea_ready || fail "openbox did not start: $(tail -1 "$work/openbox.log")"
}

kpid="" win=""
frame_position() {
  local left right top bottom x y w h
  read -r left right top bottom < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r x y w h < <(client_geometry)
  echo "$((x - left)),$((y - top))"
}
title_is() { [ "$(xdotool getwindowname "$win")" = "$1" ]; }

# Starts the program at factor `$1`, checks it takes whole scale `$2`, opens the frequency
# analyzer with Enter on the focused first button, and checks again. A factor "dpi=N" is
# the screen's own: the X server's Xft.dpi resource, as a desktop sets it, with no
# QT_SCALE_FACTOR.
check_factor() {
  local factor=$1 scale=$2 x y w h x2 y2 w2 h2 frame frame2 menubar
  local setting=(QT_SCALE_FACTOR="$factor")
  if [[ $factor == dpi=* ]]; then
    setting=()
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	${factor#dpi=}"$'\n'
  else
    xprop -root -remove RESOURCE_MANAGER
  fi
  env "${setting[@]}" "$kesto5" --data-dir "$work/data" 2>"$work/kesto5.err" &
  kpid=$!
  pids+=("$kpid")
  await window_found || fail "factor $factor: no window appeared: $(cat "$work/kesto5.err")"
  sleep 0.3  # the window manager's placement settles
  read -r x y w h < <(client_geometry)
  frame=$(frame_position)
  [ "$w x $h" = "$((638 * scale)) x $((459 * scale))" ] ||
    fail "factor $factor: the client area is $w x $h, not $((638 * scale)) x $((459 * scale))"

  xdotool key Return
  await title_is "Frequency Analyzer" || fail "factor $factor: Enter did not open the frequency analyzer"
  sleep 0.3
  read -r x2 y2 w2 h2 < <(client_geometry)
  frame2=$(frame_position)
  [ "$w2 x $h2" = "$w x $h" ] || fail "factor $factor: opening a view made the client area $w2 x $h2, not $w x $h"
  [ "$frame2" = "$frame" ] || fail "factor $factor: opening a view moved the frame from $frame to $frame2"

  menubar=$((19 * scale))
  import -window root "$work/screen.png"
  "$kesto5" render frequency --scale "$scale" --output "$work/render.png" || fail "render frequency --scale $scale failed"
  # The buttons lie over the canvas on the screen, not in the render.
  local mask=(-fill magenta -draw "rectangle 0,$((395 * scale)) $((638 * scale)),$((440 * scale))")
  convert "$work/screen.png" -crop "$((638 * scale))x$((440 * scale))+$x2+$((y2 + menubar))" +repage "${mask[@]}" "$work/shown.png"
  convert "$work/render.png" "${mask[@]}" "$work/rendered.png"
  local differ
  differ=$(compare -metric AE "$work/shown.png" "$work/rendered.png" null: 2>&1 || true)
  [ "$differ" = "0" ] || fail "factor $factor: the canvas differs from render frequency --scale $scale in $differ pixels"
  kill "$kpid"
  wait "$kpid" 2>/dev/null || true
  pass "factor $factor: scale $scale, $w x $h before and after the first view, the frame stays at $frame, the canvas equals the render"
}

start_screen 2048x1536
for f in "1 1" "1.25 1" "1.5 2" "1.75 2" "2 2" "3 3" "dpi=144 2" "dpi=192 2"; do
  check_factor ${f% *} ${f#* }
done

start_screen 1024x768
check_factor 2 1
check_factor dpi=192 1

echo "$checks passed, 0 failed"
