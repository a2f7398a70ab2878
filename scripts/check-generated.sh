#!/usr/bin/env bash
# The built-in archive table must still come out of its tool byte for byte, so that
# nobody edits it by hand and the tool does not drift from what is committed. (The
# pictures' data is checked the same way by the test Pictures.DataIsWhatTheToolMakes.)
#   check-generated.sh BUILD_DIR   (a configured build tree)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
cmake --build "$build" --target generate_archive >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
check() {  # committed file, freshly made file
  if ! cmp -s "$root/$1" "$2"; then
    echo "check-generated: $1 no longer comes out of its tool; run it again and commit the result" >&2
    status=1
  fi
}
"$build/generate_archive" --seed 1 --output "$work/builtin_draws.cpp" 2>/dev/null
check archive/builtin_draws.cpp "$work/builtin_draws.cpp"
[ $status -eq 0 ] && echo "check-generated: the built-in archive table is up to date"
exit $status
