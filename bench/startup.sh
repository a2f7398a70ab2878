#!/usr/bin/env bash
# Start-up cost of kesto5 as whole processes, against the cheapest programs of the same
# kind: a C++ no-op built with the same flags, and an offscreen Qt application that does
# nothing. Prints each command's median and its ratio against the goal.
#
#   bench/startup.sh [--short] [--check] [--build DIR]
#
#   --short   fewer runs (still enough for a median), for CI
#   --check   exit 1 when a ratio misses its goal
#   --build   the build tree to use (default build/); it is configured if need be, and
#             the programs measured are brought up to date
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
runs=60
warmup=10
check=0
while [ $# -gt 0 ]; do
  case $1 in
    --short) runs=20 warmup=3 ;;
    --check) check=1 ;;
    --build) build=$2; shift ;;
    *) echo "usage: $0 [--short] [--check] [--build DIR]" >&2; exit 2 ;;
  esac
  shift
done

if ! command -v hyperfine >/dev/null; then
  echo "startup.sh: hyperfine is missing; run scripts/install-deps.sh" >&2
  exit 2
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target kesto5 kesto5_noop kesto5_qt_noop >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kesto5=$build/kesto5

# The commands read a store of their own, never the user's: report, export and render
# an empty one (no file), report-saved one that holds a draw. The import adds one new draw
# to a store that holds one, put back before each run, on a memory file system where
# there is one: its fsync is what a disk makes it cost, not the program.
store=$work/store
memory=$(mktemp -d -p /dev/shm 2>/dev/null || true)
[ -n "$memory" ] && trap 'rm -rf "$work" "$memory"' EXIT
imported=${memory:-$work}/imported
template=${memory:-$work}/template
printf 'date,n1,n2,n3,n4,n5,bonus\n1997-02-27,3,9,12,20,31,7\n' >"$work/first.csv"
printf 'date,n1,n2,n3,n4,n5,bonus\n1997-02-28,4,8,15,16,23,1\n' >"$work/one.csv"
"$kesto5" import "$work/first.csv" --data-dir "$template" >/dev/null

# name|floor name|goal|command|prepare; the floors come first.
cases=(
  "noop|||$build/kesto5_noop|true"
  "qt-noop|||$build/kesto5_qt_noop|true"
  "report|noop|2|$kesto5 report frequency --data-dir $store|true"
  "report-saved|noop|2|$kesto5 report frequency --data-dir $template|true"
  "export|noop|2|$kesto5 export --data-dir $store|true"
  "import|noop|2|$kesto5 import $work/one.csv --data-dir $imported|cp -rT $template $imported"
  "render|qt-noop|1.3|$kesto5 render trend --output $work/trend.png --data-dir $store|true"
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

printf '%-13s %10s %10s %8s %6s\n' command median floor ratio goal
missed=0
for c in "${cases[@]}"; do
  IFS='|' read -r name floor goal _ _ <<<"$c"
  if [ -z "$floor" ]; then
    printf '%-13s %8.2fms\n' "$name" "$(awk -v s="${median[$name]}" 'BEGIN { print s * 1000 }')"
    continue
  fi
  line=$(awk -v s="${median[$name]}" -v f="${median[$floor]}" -v g="$goal" 'BEGIN {
    r = s / f
    printf "%8.2fms %8.2fms %7.2fx %5sx %s", s * 1000, f * 1000, r, g, (r <= g ? "ok" : "MISSED")
  }')
  printf '%-13s %s (%s)\n' "$name" "$line" "$floor"
  case $line in *MISSED) missed=1 ;; esac
done
echo "median of $runs runs after $warmup warm-up runs each"

if [ "$check" -eq 1 ] && [ "$missed" -eq 1 ]; then exit 1; fi
exit 0
