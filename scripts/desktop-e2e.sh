#!/usr/bin/env bash
# The desktop program end to end on a real X server (Xvfb), first without a window
# manager and then under openbox: placement, focus, single instance that raises, every
# main-window button, the canvas against `kesto5 render`, Alt+H and "Exit Program".
#
#   desktop-e2e.sh KESTO5 [DIR]    DIR, if given, keeps the screenshots
#
# Exits 77 (skipped) only when no X server can be had; everything lives in a temporary
# directory of its own, and the X server listens on an abstract socket only, so that
# nothing is written under the shared /tmp names.
set -euo pipefail

kesto5=$(realpath "$1")
keep=${2:-}
. "$(dirname "$(realpath "$0")")/e2e-common.sh"

command -v Xvfb >/dev/null || skip "no display server can be had: Xvfb is not installed (scripts/install-deps.sh installs it)"
need_tools xdotool openbox xwininfo xprop xmessage import compare convert

make_work_dir e2e
on_failure() { if [ -n "$keep" ]; then screenshot "failure"; fi; }

screenshot() {
  import -window root "$work/$1.png"
  [ -n "$keep" ] && cp "$work/$1.png" "$keep/$1.png"
  return 0
}

# ---- an X server of our own ------------------------------------------------------

private_session
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE DESKTOP_STARTUP_ID
start_xvfb 1024x768

title="Corvessa 'Kesto 5' Lottery Analyzer"
kpid=""
win=""
cx=0 cy=0 menubar=0

start_program() {
  "$kesto5" 2>"$work/kesto5.err" &
  kpid=$!
  pids+=("$kpid")
  await window_found || fail "no window appeared"
  read -r cx cy cw ch < <(client_geometry)
  [ "$cw" -eq 638 ] || fail "the client area is $cw pixels wide, not 638"
  menubar=$((ch - 440))
  [ "$menubar" -gt 0 ] || fail "the window is $ch pixels high: no room for a menu bar over 440"
}
window_title() { xdotool getwindowname "$win"; }
title_is() { [ "$(window_title)" = "$1" ]; }
# A click at client coordinates of the canvas.
click_at() { xdotool mousemove --sync $((cx + $1)) $((cy + menubar + $2)) click 1; }
ended_with() {
  local code=0
  kill -0 "$kpid" 2>/dev/null && return 1
  wait "$kpid" || code=$?
  [ "$code" -eq "$1" ] || fail "the program ended with exit code $code, not $1: $(cat "$work/kesto5.err")"
}
# Crops the canvas out of a screenshot and paints the rectangles of the main window's
# buttons over it (they lie over the canvas on the screen, not in the render).
main_buttons=(10,260,229,35 30,295,229,35 50,330,229,35 70,365,229,35 90,400,229,35 399,260,229,35
              379,295,229,35 359,330,229,35 339,365,229,35 319,400,229,35 259,260,120,70)
masked() {
  local draw=()
  for b in "${main_buttons[@]}"; do
    IFS=, read -r x y w h <<<"$b"
    draw+=(-draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")
  done
  convert "$1" "${@:3}" -fill magenta "${draw[@]}" "$2"
}
canvas_matches_render() {
  screenshot "$1"
  "$kesto5" render main --output "$work/render.png" || fail "render main failed"
  masked "$work/$1.png" "$work/shown.png" -crop "638x440+$cx+$((cy + menubar))" +repage
  masked "$work/render.png" "$work/rendered.png"
  local differ
  differ=$(compare -metric AE "$work/shown.png" "$work/rendered.png" null: 2>&1 || true)
  [ "$differ" = "0" ] || fail "the canvas on screen differs from render main in $differ pixels"
}

# A screen the X server does not have is no display: one line, exit 1.
code=0
DISPLAY="$DISPLAY.1" timeout 20 "$kesto5" 2>"$work/screen.err" || code=$?
[ "$code" -eq 1 ] || fail "on a screen the server does not have the program ended with $code, not 1"
[ "$(cat "$work/screen.err")" = "kesto5: cannot open a display: the X server of DISPLAY '$DISPLAY.1' has no such screen; the subcommands (kesto5 --help) need none" ] ||
  fail "on a screen the server does not have the program said: $(cat "$work/screen.err")"
pass "a screen the X server does not have is one line and exit code 1"

# ---- without a window manager ----------------------------------------------------

start_program
[ "$cx,$cy" = "0,0" ] || fail "without a window manager the window is at ($cx, $cy), not (0, 0)"
pass "without a window manager the window is at (0, 0)"

# The focus shows once the keyboard moves it: Tab from "Frequency Analyses" to "Exit Program".
xdotool key Tab
sleep 0.2
screenshot "no-wm-tab"
convert "$work/no-wm-tab.png" -crop "120x70+$((cx + 259))+$((cy + menubar + 260))" +repage "$work/focused.png"
xdotool key Tab
sleep 0.2
screenshot "no-wm-tab2"
convert "$work/no-wm-tab2.png" -crop "120x70+$((cx + 259))+$((cy + menubar + 260))" +repage "$work/unfocused.png"
[ "$(compare -metric AE "$work/focused.png" "$work/unfocused.png" null: 2>&1 || true)" != "0" ] ||
  fail "without a window manager the focused button looks like the others"
pass "without a window manager the focus shows"

xdotool key shift+Tab Return  # back to "Exit Program", pressed with Enter
await ended_with 0 || fail "Enter on \"Exit Program\" did not end the program"
pass "Enter on \"Exit Program\" ends it with exit code 0"

# ---- under a window manager ------------------------------------------------------

# A margin at the top stands for a panel: the work area starts below it.
cat >"$work/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>24</top><bottom>0</bottom><left>0</left><right>0</right></margins>
</openbox_config>
EOF
openbox --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
pids+=($!)
workarea_ready() { xprop -root _NET_WORKAREA 2>/dev/null | grep -q '= 0, 24, 1024, 744'; }
await workarea_ready || fail "openbox did not start: $(tail -1 "$work/openbox.log")"

start_program
read -r left right top bottom < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
frame_x=$((cx - left)) frame_y=$((cy - top))
[ "$frame_x,$frame_y" = "0,24" ] || fail "the frame is at ($frame_x, $frame_y), not at the work area's corner (0, 24)"
[ "$top" -gt 1 ] || fail "the frame has no title bar (top edge $top)"
pass "under a window manager the whole frame, title bar included, is at the work area's top-left"

# The desktop entry's StartupWMClass names the window's class; the window has one size.
[ "$(xprop -id "$win" WM_CLASS)" = 'WM_CLASS(STRING) = "kesto5", "kesto5"' ] ||
  fail "the window's class is $(xprop -id "$win" WM_CLASS)"
actions=$(xprop -id "$win" _NET_WM_ALLOWED_ACTIONS)
case $actions in
  *_NET_WM_ACTION_CLOSE*) ;;
  *) fail "the window manager offers no close: $actions" ;;
esac
case $actions in
  *MAXIMIZE* | *_NET_WM_ACTION_RESIZE*) fail "the window manager offers to maximize or resize it: $actions" ;;
esac
pass "the window's class is kesto5, and it can be closed but not maximized"

active_window() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')"; }
is_active() { [ "$(active_window)" = "$1" ]; }
await is_active "$win" || fail "the new window did not get the focus"

# Another window covers ours and takes the focus; a second start brings ours back.
xmessage -name cover -geometry 900x700+0+0 "a window over the program" 2>/dev/null &
cover=$!
pids+=("$cover")
cover_win=""
# (xmessage does not tell its process id to the window manager)
cover_found() { cover_win=$(xdotool search --onlyvisible --classname '^cover$' 2>/dev/null | head -1); [ -n "$cover_win" ]; }
await cover_found || fail "the covering window did not appear"
await is_active "$cover_win" || fail "the covering window did not get the focus"
# A launcher's startup id: the window takes it, and the launch's time brings it forward.
startup_id="kesto5-e2e-$$_TIME$(date +%s)"
second=0
DESKTOP_STARTUP_ID=$startup_id timeout 20 "$kesto5" 2>"$work/second.err" || second=$?
[ "$second" -eq 0 ] || fail "the second start ended with exit code $second: $(cat "$work/second.err")"
[ ! -s "$work/second.err" ] || fail "the second start said: $(cat "$work/second.err")"
[ "$(xdotool search --all --onlyvisible --name "^$title\$" | wc -l)" -eq 1 ] || fail "a second window appeared"
await is_active "$win" || fail "the second start did not bring the window forward"
on_top() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/.*, //' | xargs printf '%d' | grep -qx "$win"; }
await on_top || fail "the window is active but not on top"
[ "$(xprop -id "$win" _NET_STARTUP_ID)" = "_NET_STARTUP_ID(UTF8_STRING) = \"$startup_id\"" ] ||
  fail "the window does not carry the second start's startup id: $(xprop -id "$win" _NET_STARTUP_ID)"
pass "a second start ends with 0 and brings the running window forward with its startup id"
kill "$cover"

canvas_matches_render "main-window"
pass "the canvas on screen equals render main"

# Every main-window button opens its view, and the view's Exit comes back.
views=("124,277 Frequency Analyzer 569,415"
       "144,312 Regression Analyzer 578,415"
       "164,347 Conjunction Analyzer 542,415"
       "184,382 'OVERDUE' Chart 569,415"
       "204,417 Frequency Chart - Select Date 473,400"
       "513,277 Patterns 542,415"
       "453,382 Enter New or Change Old Data - Select Date 473,400"
       "473,347 Archives - Trend Graph Select Date 473,400"
       "493,312 Skipping Habit Table 578,415"
       "433,417 Random Numbers Generator 524,411")
for v in "${views[@]}"; do
  open=${v%% *} rest=${v#* }
  exit_at=${rest##* } view=${rest% *}
  click_at "${open%,*}" "${open#*,}"
  await title_is "$view" || fail "the button at $open did not open \"$view\" (the title is \"$(window_title)\")"
  [ -z "$keep" ] || screenshot "view-${view//[^A-Za-z]/}"
  click_at "${exit_at%,*}" "${exit_at#*,}"
  await title_is "$title" || fail "Exit of \"$view\" did not come back (the title is \"$(window_title)\")"
done
pass "every main-window button opens its view and Exit comes back"

# Alt+H opens the Help menu: a popup window of the program appears, and Escape closes it.
windows_shown() { xdotool search --all --onlyvisible --pid "$kpid" --name '' 2>/dev/null | wc -l; }
before=$(windows_shown)
xdotool key alt+h
more_windows() { [ "$(windows_shown)" -gt "$before" ]; }
await more_windows || fail "Alt+H opened no menu"
screenshot "help-menu"
xdotool key Escape
back_to() { [ "$(windows_shown)" -eq "$before" ]; }
await back_to || fail "Escape did not close the Help menu"
pass "Alt+H opens the Help menu"

# My Tickets from the keyboard: the numbers typed with the focus on "Add Ticket", and
# after a pause the first Enter adds them.
xdotool key alt+m t
await title_is "My Tickets" || fail "Alt+M, T did not open \"My Tickets\" (the title is \"$(window_title)\")"
xdotool key --delay 100 3 space 1 2 space 1 9 space 2 7 space 3 8
sleep 1.5
xdotool key Return
ticket_added() { [ "$("$kesto5" tickets list | wc -l)" -eq 2 ]; }
await ticket_added || fail "the first Enter after the typed numbers added no ticket: $("$kesto5" tickets list 2>&1)"
pass "the first Enter after typed numbers presses \"Add Ticket\""
click_at 602 415  # "Exit"
await title_is "$title" || fail "Exit of \"My Tickets\" did not come back"

canvas_matches_render "main-window-after-views"
click_at 319 295  # "Exit Program"
await ended_with 0 || fail "\"Exit Program\" did not end the program"
pass "\"Exit Program\" ends it with exit code 0"

echo "$checks passed, 0 failed"
