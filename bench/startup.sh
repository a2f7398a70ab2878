#!/usr/bin/env bash
# Start-up cost of kesto5 as whole processes, against the cheapest programs of the same
# kind, with stores of 0, 1, 1,000 and 32,000 saved draws:
# - the subcommands against a C++ no-op linked to the same shared libraries (libstdc++,
#   SQLite, zlib, libm) calling one function of each, the sqlite3 shell printing the same
#   saved rows, an offscreen Qt application that does nothing, and an offscreen Qt
#   Widgets program that shows a 640 x 480 widget (hyperfine, medians; the ratio is of
#   the medians); and what each saved row adds to a start, from 1,000 to 32,000;
# - the window on an X server of its own (Xvfb) against a Qt hello-world of 640 x 480
#   with one button: from the exec to the window mapped and to its first drawing, and
#   from a click on the first button to the last drawing it causes (window_probe, taking
#   turns; the median of the ratios of each turn); and the resident memory of each 3 s
#   after its window appeared, at Qt's scale factors 1, 2 and 3;
# - the analyses against the same analyses in plain Python (bench/oracles/compare.py,
#   which first checks that both give the same figures).
# Prints each figure, its ratio and its goal. All figures are wall-clock times.
#
#   bench/startup.sh [--short] [--window] [--check] [--build DIR]
#
#   --short   fewer runs (still enough for a median), for CI
#   --window  only the window's rows
#   --check   exit 1 when a ratio misses its goal
#   --build   the build tree to use (default build/); it is configured if need be, and
#             the programs measured are brought up to date
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
runs=60
warmup=10
turns=20
short=0
window_only=0
check=0
while [ $# -gt 0 ]; do
  case $1 in
    --short) runs=20 warmup=3 turns=10 short=1 ;;
    --window) window_only=1 ;;
    --check) check=1 ;;
    --build) build=$2; shift ;;
    *) echo "usage: $0 [--short] [--window] [--check] [--build DIR]" >&2; exit 2 ;;
  esac
  shift
done

for tool in hyperfine python3 sqlite3; do
  if ! command -v $tool >/dev/null; then
    echo "startup.sh: $tool is missing; run scripts/install-deps.sh" >&2
    exit 2
  fi
done
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target kesto5 kesto5_bench kesto5_noop kesto5_qt_noop kesto5_qt_widgets_noop kesto5_qt_hello \
  kesto5_window_probe >/dev/null

work=$(mktemp -d)
memory=$(mktemp -d -p /dev/shm 2>/dev/null || true)
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work" ${memory:+"$memory"}
}
trap cleanup EXIT
kesto5=$build/kesto5
# Nothing of the user's is read or written: fonts' caches, the instance lock and the
# stores all live here.
mkdir -p "$work/run" "$work/cache" "$work/home"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run XDG_CACHE_HOME=$work/cache HOME=$work/home

# Stores of 0, 1, 1,000 and 32,000 saved draws, new draws after the built-in ones (a
# store of 0 is no file). The import adds one draw to a store that holds one, put back
# before each run, on a memory file system where there is one: its fsync is what a disk
# makes it cost, not the program.
draws_csv() {  # draws_csv COUNT: COUNT new draws from the day after the last built-in one
  python3 - "$1" <<'EOF'
import datetime, random, sys
generator = random.Random(19970227)
day = datetime.date(1997, 2, 27)
print("date,n1,n2,n3,n4,n5,bonus")
for i in range(int(sys.argv[1])):
    six = generator.sample(range(1, 40), 6)
    print((day + datetime.timedelta(days=i)).isoformat() + "," + ",".join(map(str, sorted(six[:5]) + [six[5]])))
EOF
}
sizes="1 1000 32000"
[ "$window_only" -eq 1 ] && sizes=1000  # the window runs with 1,000
for size in $sizes; do
  draws_csv $size >"$work/draws$size.csv"
  "$kesto5" import "$work/draws$size.csv" --data-dir "$work/store$size" >/dev/null
done
mkdir -p "$work/store0"
imported=${memory:-$work}/imported
printf 'date,n1,n2,n3,n4,n5,bonus\n1997-02-28,4,8,15,16,23,1\n' >"$work/one.csv"

missed=0
row() {  # row NAME FIGURE FLOOR RATIO GOAL KIND: KIND is "at most" or "at least"
  local verdict
  verdict=$(awk -v r="$4" -v g="$5" -v k="$6" 'BEGIN { print ((k == "at most" ? r <= g : r >= g) ? "ok" : "MISSED") }')
  [ "$verdict" = MISSED ] && missed=1
  printf '%-16s %10s %10s %8sx %7sx %s\n' "$1" "$2" "$3" "$4" "$5" "$verdict"
}

# ---- the subcommands, as whole processes --------------------------------------------
if [ "$window_only" -eq 0 ]; then
  # name|floor name|goal|command|prepare; the floors come first.
  cases=(
    # The first command of a run comes out slower than the same command later in it (the
    # machine settling into the run): a no-op takes that, and is not reported.
    "settle|||$build/kesto5_noop|true"
    "noop|||$build/kesto5_noop|true"
    "sqlite-1000|||sqlite3 $work/store1000/draws.sqlite 'select * from saved_draw'|true"
    "sqlite-32000|||sqlite3 $work/store32000/draws.sqlite 'select * from saved_draw'|true"
    "qt-noop|||$build/kesto5_qt_noop|true"
    "widgets-noop|||$build/kesto5_qt_widgets_noop|true"
    "report-0|noop|1.3|$kesto5 report frequency --json --data-dir $work/store0|true"
    "report-1|noop|1.5|$kesto5 report frequency --json --data-dir $work/store1|true"
    "report-1000|noop|1.3|$kesto5 report frequency --json --data-dir $work/store1000|true"
    # Its floor is the sqlite3 shell reading the same rows, below.
    "report-32000|||$kesto5 report frequency --json --data-dir $work/store32000|true"
    "export-1000|noop|2|$kesto5 export --data-dir $work/store1000|true"
    "import-1|noop|2|$kesto5 import $work/one.csv --data-dir $imported|cp -rT $work/store1 $imported"
    "render-0|qt-noop|0.7|$kesto5 render trend --output $work/trend.png --data-dir $work/store0|true"
    "render-1000|qt-noop|0.7|$kesto5 render trend --output $work/trend.png --data-dir $work/store1000|true"
    "frame-0|widgets-noop|1.5|$kesto5 render trend --frame --output $work/frame.png --data-dir $work/store0|true"
  )

  args=()
  for c in "${cases[@]}"; do
    IFS='|' read -r name _ _ command prepare <<<"$c"
    args+=(--command-name "$name" --prepare "$prepare" "$command")
  done
  # Without a shell in between: the commands are short, and a shell's own start would be
  # most of what is measured.
  # Its warnings about outliers are left out; a command that fails shows why.
  if ! hyperfine -N --style none --warmup "$warmup" --runs "$runs" --export-csv "$work/times.csv" "${args[@]}" \
    >/dev/null 2>"$work/hyperfine.err"; then
    cat "$work/hyperfine.err" >&2
    exit 2
  fi

  declare -A median
  while IFS=, read -r name _ _ med _; do
    [ "$name" = command ] && continue
    median[$name]=$med
  done <"$work/times.csv"

  ratio_row() {  # ratio_row NAME FLOOR GOAL
    local figure base ratio
    read -r figure base ratio < <(awk -v s="${median[$1]}" -v f="${median[$2]}" \
      'BEGIN { printf "%.2fms %.2fms %.2f\n", s * 1000, f * 1000, s / f }')
    row "$1" "$figure" "$base" "$ratio" "$3" "at most"
  }
  printf '%-16s %10s %10s %9s %8s\n' command median floor ratio goal
  for c in "${cases[@]}"; do
    IFS='|' read -r name floor goal _ _ <<<"$c"
    [ "$name" = settle ] && continue
    if [ -z "$floor" ]; then
      printf '%-16s %8.2fms\n' "$name" "$(awk -v s="${median[$name]}" 'BEGIN { print s * 1000 }')"
      continue
    fi
    ratio_row "$name" "$floor" "$goal"
  done
  # The saved rows against the sqlite3 shell reading and printing the same rows.
  ratio_row report-1000 sqlite-1000 1.0
  ratio_row report-32000 sqlite-32000 0.7
  # What each saved row costs a start: the slope from 1,000 to 32,000 rows.
  per_row=$(awk -v a="${median[report-1000]}" -v b="${median[report-32000]}" 'BEGIN { printf "%.3f", (b - a) / 31000 * 1e6 }')
  verdict=$(awk -v r="$per_row" 'BEGIN { print (r <= 0.3 ? "ok" : "MISSED") }')
  [ "$verdict" = MISSED ] && missed=1
  printf '%-16s %8sus %10s %9s %7sus %s\n' "cost-per-row" "$per_row" "(linear)" "" "0.3" "$verdict"
  echo "hyperfine: median of $runs runs after $warmup warm-up runs each; the floor in the third column"
fi

# ---- the window, on an X server of its own ----------------------------------------
echo
if ! command -v Xvfb >/dev/null; then
  echo "window: skipped, Xvfb is not installed (scripts/install-deps.sh installs it)"
else
  exec 3>"$work/display"
  # Large enough for the window at scale 3, so that the program keeps that scale.
  Xvfb -displayfd 3 -nolock -nolisten tcp -nolisten unix -noreset -screen 0 2048x1536x24 2>/dev/null &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(cat "$work/display")"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  probe=$build/kesto5_window_probe
  # The first button of each, "Frequency Analyses" and the hello-world's, at the same
  # place of the client area: the program's under its menu bar.
  at=120,300
  : >"$work/window.txt"
  for turn in $(seq $((turns + 2))); do
    hello=$("$probe" $at "$build/kesto5_qt_hello")
    program=$("$probe" $at "$kesto5" --data-dir "$work/store1000")
    # Two warm-up turns: the first start fills the font caches.
    [ "$turn" -gt 2 ] && echo "$hello $program" >>"$work/window.txt"
  done
  # Each turn's ratios, then their medians; the times are medians too.
  awk -v goals="1.15 1.15 2" '
    function median(a, n,   i, j, t) {
      for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    { n++; for (k = 1; k <= 3; k++) { h[k, n] = $k; p[k, n] = $(k + 3); r[k, n] = ($k > 0 ? $(k + 3) / $k : 0) } }
    END {
      split(goals, goal, " "); split("window-mapped window-paint click-drawn", name, " ")
      for (k = 1; k <= 3; k++) {
        for (i = 1; i <= n; i++) { hh[i] = h[k, i]; pp[i] = p[k, i]; rr[i] = r[k, i] }
        printf "%s %.2fms %.2fms %.2f %s\n", name[k], median(pp, n), median(hh, n), median(rr, n), goal[k]
      }
    }' "$work/window.txt" >"$work/window-rows.txt"
  while read -r name figure base ratio goal; do row "$name" "$figure" "$base" "$ratio" "$goal" "at most"; done \
    <"$work/window-rows.txt"
  echo "window: $turns turns against the hello-world (Xvfb, 1,000 saved draws), the hello-world in the third column"

  # Resident memory at rest, against the hello-world at the same scale: the goal is its
  # figure and 8 MB times the scale squared. The median of a few starts each.
  memory_runs=3
  [ "$short" -eq 1 ] && memory_runs=1
  resident() {  # resident SCALE PROGRAM [ARGS...]: the median in kB
    local scale=$1 i
    shift
    for i in $(seq $memory_runs); do QT_SCALE_FACTOR=$scale "$probe" --resident 3000 "$@"; done |
      sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
  }
  echo
  printf '%-16s %10s %10s %9s %8s\n' memory resident floor over goal
  for scale in 1 2 3; do
    hello=$(resident $scale "$build/kesto5_qt_hello")
    program=$(resident $scale "$kesto5" --data-dir "$work/store1000")
    read -r figure base over goal verdict < <(awk -v p="$program" -v h="$hello" -v s="$scale" 'BEGIN {
      over = (p - h) / 1024; goal = 8 * s * s
      printf "%.1fMB %.1fMB %+.1fMB +%dMB %s\n", p / 1024, h / 1024, over, goal, (over <= goal ? "ok" : "MISSED") }')
    [ "$verdict" = MISSED ] && missed=1
    printf '%-16s %10s %10s %9s %8s %s\n' "memory-x$scale" "$figure" "$base" "$over" "$goal" "$verdict"
  done
  echo "memory: 3 s after the window appeared, $memory_runs start(s) each (Xvfb, 1,000 saved draws), the hello-world in the third column"
fi

# ---- the analyses against plain Python -------------------------------------------------
if [ "$window_only" -eq 0 ]; then
  echo
  python3 "$root/bench/oracles/compare.py" "$kesto5" "$build/kesto5_bench" $([ "$short" -eq 1 ] && echo --short) \
    >"$work/oracle.txt" || missed=1
  cat "$work/oracle.txt"
  grep -q MISSED "$work/oracle.txt" && missed=1
fi

if [ "$check" -eq 1 ] && [ "$missed" -eq 1 ]; then exit 1; fi
exit 0
