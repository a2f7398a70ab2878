#!/usr/bin/env bash
# The desktop program end to end on a real Wayland compositor, sway, running headless:
# the window appears natively with its title and app id, Alt+H opens the Help menu, a
# second start with a launcher's activation token makes the compositor focus the running
# window (or mark it urgent, where the compositor is told to do only that), and
# "Exit Program" ends it with 0.
#
#   wayland-e2e.sh KESTO5 ACTIVATION_TOKEN_TOOL [DIR]    DIR, if given, keeps the screenshots
#
# ACTIVATION_TOKEN_TOOL "-" leaves the second starts out (an installed program checked
# without the build tree's token client).
#
# Exits 77 (skipped) only when no compositor can be had. Everything lives in a temporary
# directory of its own. sway refuses to run as root, so as root it runs as nobody, in a
# directory of nobody's inside ours, and the program (root) connects to it there.
set -euo pipefail

kesto5=$(realpath "$1")
token_tool=${2:--}
[ "$token_tool" = - ] || token_tool=$(realpath "$token_tool")
keep=${3:-}
app_id=io.github.kesto5.Kesto5Analyzer
title="Corvessa 'Kesto 5' Lottery Analyzer"

. "$(dirname "$(realpath "$0")")/e2e-common.sh"

command -v sway >/dev/null ||
  skip "no Wayland compositor can be had: sway is not installed (scripts/install-deps.sh installs it)"
need_tools swaymsg jq wtype grim compare setpriv
qt_plugins=$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
[ -e "$qt_plugins/platforms/libqwayland-generic.so" ] ||
  { echo "FAIL: Qt's Wayland platform is missing (package qt6-wayland; scripts/install-deps.sh installs it)"; exit 1; }

make_work_dir wayland-e2e
on_failure() {
  if [ -n "$keep" ]; then screenshot failure; fi
  if [ -f "$work/sway.log" ]; then tail -5 "$work/sway.log"; fi
}

# ---- a compositor of our own -----------------------------------------------------

compositor=$work/compositor
mkdir -p "$compositor"
chmod 700 "$compositor"
as_compositor=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 711 "$work"
  chown 65534:65534 "$compositor"
  as_compositor=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# The compositor hands its buffers out through POSIX shared memory (/dev/shm). Where its
# user cannot make files there (a chroot whose /dev has no memory file system mounted on
# /dev/shm), sway starts but can draw nothing.
"${as_compositor[@]}" test -w /dev/shm ||
  skip "no Wayland compositor can be had: /dev/shm is not shared memory its user may write here"
# Focus on activation only where the workspace is in view: ours always is.
cat >"$work/sway.config" <<'EOF'
focus_on_window_activation smart
EOF
chmod 644 "$work/sway.config"
(cd "$compositor" && exec env -i PATH="$PATH" HOME="$compositor" XDG_RUNTIME_DIR="$compositor" \
   WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
   "${as_compositor[@]}" sway --config "$work/sway.config" >"$work/sway.log" 2>&1) &
pids+=($!)
socket_found() {
  wayland=$(find "$compositor" -maxdepth 1 -type s -name 'wayland-*' | head -1)
  swaysock=$(find "$compositor" -maxdepth 1 -type s -name 'sway-ipc.*.sock' | head -1)
  [ -n "$wayland" ] && [ -n "$swaysock" ] && SWAYSOCK=$swaysock swaymsg -t get_version >/dev/null 2>&1
}
await socket_found || skip "no Wayland compositor can be had: sway did not start: $(tail -1 "$work/sway.log")"
export SWAYSOCK=$swaysock

# The program's own session: a private runtime directory for its lock, the compositor's
# socket by its absolute path, and no X display to fall back to.
private_session
export WAYLAND_DISPLAY=$wayland
unset QT_QPA_PLATFORM DISPLAY XDG_SESSION_TYPE DESKTOP_STARTUP_ID XDG_ACTIVATION_TOKEN
# Under the sanitizers, whole stacks: a leak that Qt's Wayland platform or Mesa leaves
# is known by its library only once the stack reaches it (tests/lsan.supp).
if [ -n "${ASAN_OPTIONS:-}${LSAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0:print_suppressions=0"
fi

screenshot() {
  grim "$work/$1.png" 2>/dev/null || return 0
  [ -n "$keep" ] && cp "$work/$1.png" "$keep/$1.png"
  return 0
}

# The window of process $1 as the compositor's tree has it, one JSON object.
view_of() {
  swaymsg -t get_tree | jq -c --argjson pid "$1" \
    '[recurse(.nodes[]?, .floating_nodes[]?) | select(.pid? == $pid)] | first // empty'
}
view_is() { [ "$(view_of "$1" | jq -r "$2")" = true ]; }
ended() {
  local code=0
  kill -0 "$1" 2>/dev/null && return 1
  wait "$1" || code=$?
  [ "$code" -eq "$2" ] || fail "process $1 ended with exit code $code, not $2: $(tail -c 3000 "$3")"
}

# A virtual keyboard that stays for the whole run: each wtype below adds one of its own
# and takes it away again, and without a keyboard left the window would lose the
# keyboard focus, and with it its open menu, the moment the keys were sent.
wtype -s 600000 &
pids+=($!)

# ---- the window ------------------------------------------------------------------

"$kesto5" 2>"$work/kesto5.err" &
kpid=$!
pids+=("$kpid")
await view_is "$kpid" '.visible' || fail "no window appeared: $(cat "$work/kesto5.err")"
view=$(view_of "$kpid")
[ "$(jq -r .shell <<<"$view")" = xdg_shell ] || fail "the window is not a native Wayland window: $view"
[ "$(jq -r .name <<<"$view")" = "$title" ] || fail "the window's title is $(jq .name <<<"$view")"
[ "$(jq -r .app_id <<<"$view")" = "$app_id" ] || fail "the window's app id is $(jq .app_id <<<"$view")"
[ "$(jq -r .window_rect.width <<<"$view")" -eq 638 ] || fail "the window is $(jq .window_rect.width <<<"$view") wide, not 638"
await view_is "$kpid" '.focused' || fail "the new window did not get the focus"
pass "the window appears natively with its title and app id, and has the focus"

# Alt+H opens the Help menu (a popup, which the tree does not show: the screen does),
# and Escape closes it.
sleep 0.3
screenshot before-help
wtype -M alt h -m alt
differs_from() { screenshot now; [ "$(compare -metric AE "$work/$1.png" "$work/now.png" null: 2>&1 || true)" != 0 ]; }
same_as() { ! differs_from "$1"; }
await differs_from before-help || fail "Alt+H changed nothing on the screen"
cp "$work/now.png" "$work/help-menu.png"
[ -z "$keep" ] || cp "$work/help-menu.png" "$keep/help-menu.png"
wtype -k Escape
await differs_from help-menu || fail "Escape did not close the Help menu"
# The menu bar keeps the keyboard until a second Escape, as desktops do; then the focus
# frame is back on the first button and the window is as it was.
wtype -k Escape
await same_as before-help || fail "a second Escape did not give the keyboard back to the buttons"
pass "Alt+H opens the Help menu and Escape closes it"

# ---- a second start brings it forward --------------------------------------------

second_starts() {
# Another window takes the focus: a run of the program of its own, with its own runtime
# directory and so its own instance.
mkdir -p "$work/other-run" "$work/other-home"
chmod 700 "$work/other-run"
XDG_RUNTIME_DIR="$work/other-run" HOME="$work/other-home" "$kesto5" 2>"$work/other.err" &
other=$!
pids+=("$other")
await view_is "$other" '.focused' || fail "the covering window did not get the focus"

# A second start, with a token from the compositor unless told "without".
second_start() {
  local token="" code=0
  [ "${1:-}" = without ] || token=$("$token_tool" "$app_id") || fail "the compositor gave no activation token"
  XDG_ACTIVATION_TOKEN=$token timeout 20 "$kesto5" 2>"$work/second.err" || code=$?
  [ "$code" -eq 0 ] || fail "the second start ended with exit code $code: $(cat "$work/second.err")"
  [ ! -s "$work/second.err" ] || fail "the second start said: $(cat "$work/second.err")"
}
# Without a token the compositor keeps the window back: the token is what brings it.
second_start without
sleep 1.5
! view_is "$kpid" '.focused' || fail "the window got the focus without a token: the next check would prove nothing"
second_start
await view_is "$kpid" '.focused' || fail "the second start did not make the compositor focus the window"
[ "$(swaymsg -t get_tree | jq "[recurse(.nodes[]?, .floating_nodes[]?) | select(.app_id? == \"$app_id\")] | length")" -eq 2 ] ||
  fail "a window too many appeared"
pass "a second start with a token ends with 0 and the compositor focuses the running window"

# A compositor that only marks windows that ask: the window is marked urgent.
swaymsg focus_on_window_activation urgent >/dev/null
swaymsg "[pid=$other] focus" >/dev/null
await view_is "$other" '.focused' || fail "the covering window did not get the focus back"
second_start
await view_is "$kpid" '.urgent' || fail "the window was neither focused nor marked urgent"
pass "where the compositor only marks it, the window is marked urgent"

swaymsg "[pid=$other] kill" >/dev/null
await ended "$other" 0 "$work/other.err" || fail "the covering run did not end when its window was closed"
}
if [ "$token_tool" != - ]; then
  second_starts
else
  echo "left out: the second starts (no activation token client given)"
fi

# ---- a new scale -----------------------------------------------------------------

swaymsg "[pid=$kpid] focus" >/dev/null
await view_is "$kpid" '.focused' || fail "the window did not get the focus back"
# The output takes another scale while the window runs: the main picture is drawn anew
# for it, as `render --scale` draws it, not the old one's pixels enlarged; and back.
output=$(swaymsg -t get_outputs | jq -r '.[0].name')
mode=$(swaymsg -t get_outputs | jq -r '.[0].current_mode | "\(.width)x\(.height)"')
picture_as_rendered() {
  local scale=$1
  read -r px py < <(view_of "$kpid" | jq -r '"\(.rect.x + .window_rect.x + 209) \(.rect.y + .window_rect.y + .window_rect.height - 440 + 45)"')
  screenshot now
  convert "$work/now.png" -crop "$((221 * scale))x$((150 * scale))+$((px * scale))+$((py * scale))" +repage "$work/picture-shown.png"
  [ "$(compare -metric AE "$work/picture-shown.png" "$work/picture-$scale.png" null: 2>&1 || true)" = 0 ]
}
for scale in 1 2; do
  "$kesto5" render main --scale "$scale" --output "$work/render-$scale.png" || fail "render main --scale $scale failed"
  convert "$work/render-$scale.png" -crop "$((221 * scale))x$((150 * scale))+$((209 * scale))+$((45 * scale))" +repage \
    "$work/picture-$scale.png"
done
picture_as_rendered 1 || fail "at scale 1 the main picture on the screen is not the one render draws"
# Room for the whole window at scale 2.
swaymsg "output $output mode --custom 2560x1600 scale 2" >/dev/null
await picture_as_rendered 2 || fail "after the output took scale 2 the main picture is not drawn anew for it"
screenshot scale-2
swaymsg "output $output mode --custom $mode scale 1" >/dev/null
await picture_as_rendered 1 || fail "back at scale 1 the main picture is not drawn anew for it"
await same_as before-help || fail "back at scale 1 the window is not as it was"
pass "a new scale of the output is followed: the window is drawn anew at it, and again back"

# ---- Exit Program ----------------------------------------------------------------

# Where the client area is on the screen, and the rectangle of "Exit Program" in it.
read -r cx cy ch < <(view_of "$kpid" | jq -r '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.height)"')
exit_button="120x70+$((cx + 259))+$((cy + ch - 440 + 260))"
convert "$work/before-help.png" -crop "$exit_button" +repage "$work/exit-unfocused.png"
exit_focused() {
  screenshot now
  convert "$work/now.png" -crop "$exit_button" +repage "$work/exit-now.png"
  [ "$(compare -metric AE "$work/exit-unfocused.png" "$work/exit-now.png" null: 2>&1 || true)" != 0 ]
}
# Tab goes round the buttons until it reaches "Exit Program"; Enter presses it.
for ((i = 0; i < 12; i++)); do
  screenshot before-tab
  wtype -k Tab
  await differs_from before-tab || fail "Tab moved the focus nowhere"
  exit_focused && break
done
exit_focused || fail "Tab never reached \"Exit Program\""
wtype -k Return
await ended "$kpid" 0 "$work/kesto5.err" || fail "\"Exit Program\" did not end the program"
[ ! -s "$work/kesto5.err" ] || fail "the program said: $(cat "$work/kesto5.err")"
pass "\"Exit Program\" ends it with exit code 0 and nothing on stderr"

echo "$checks passed, 0 failed"
