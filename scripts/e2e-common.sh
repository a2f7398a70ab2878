# What the end-to-end scripts share, sourced by each (scripts/desktop-e2e.sh,
# scripts/wayland-e2e.sh, tests/scale_e2e.sh, tests/accessibility_e2e.sh):
#
#   . "$(dirname "$(realpath "$0")")/e2e-common.sh"
#
# A run that cannot be had here (no X server, no compositor, no bus) is skipped with
# exit 77; a tool of the checks that is missing fails it with exit 1. Every run lives in
# a temporary directory of its own, with the processes it started, which go with it.

# Ends the run as skipped: nothing could be checked here.
skip() {
  echo "SKIPPED: $*"
  exit 77
}

# Fails the run unless every tool named is on the PATH.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
  done
}

checks=0
# A script that has more to tell on a failure (a screenshot, a log) defines on_failure.
fail() {
  echo "FAIL: $*"
  if declare -F on_failure >/dev/null; then on_failure; fi
  exit 1
}
pass() { checks=$((checks + 1)); echo "ok: $*"; }

# Polls `$@` every 50 ms until it succeeds, for at most 10 s.
await() {
  local i
  for ((i = 0; i < 200; i++)); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  return 1
}

# `work`, a new directory named after `$1`; the processes put in `pids` are ended and
# the directory removed when the script ends, however it ends.
make_work_dir() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/kesto5-$1-XXXXXX")
  pids=()
  trap cleanup EXIT
}
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}

# The program's own session in `work`: runtime directory (for its lock), home, cache and
# configuration, and any other directories named (`data`).
private_session() {
  local dir
  mkdir -p "$work/run" "$work/home" "$work/cache" "$work/config"
  for dir in "$@"; do mkdir -p "$work/$dir"; done
  chmod 700 "$work/run"
  export XDG_RUNTIME_DIR="$work/run" HOME="$work/home" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
}

# An X server of our own with one screen of `$1` (WIDTHxHEIGHT) pixels, its process in
# `xvfb_pid` and `pids`, DISPLAY set to it; skips the run where it does not start. It
# listens on an abstract socket only, so that nothing is written under /tmp's shared names.
start_xvfb() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -nolock -nolisten tcp -nolisten unix -noreset -screen 0 "$1x24" \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  pids+=("$xvfb_pid")
  await test -s "$work/display" || skip "no display server can be had: Xvfb did not start: $(tail -1 "$work/xvfb.log")"
  export DISPLAY=":$(head -1 "$work/display")"
}

# The window titled `title` of the program's process `kpid` on the X server, in `win`.
window_found() {
  win=$(xdotool search --all --onlyvisible --pid "$kpid" --name "^$title\$" 2>/dev/null | head -1)
  [ -n "$win" ]
}
# Where the client area of `win` is on the screen, and its size: X Y WIDTH HEIGHT.
client_geometry() {
  xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                               /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
