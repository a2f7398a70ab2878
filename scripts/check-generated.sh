#!/usr/bin/env bash
# The generated sources must still come out of their tools byte for byte, so that
# nobody edits a table by hand and no tool drifts from what is committed.
#   check-generated.sh BUILD_DIR   (a configured build tree)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
cmake --build "$build" --target generate_archive make_pictures >/dev/null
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
mkdir -p "$work/pictures"
"$build/make_pictures" "$work/picture_data.cpp" "$work/pictures" >/dev/null
check resources/picture_data.cpp "$work/picture_data.cpp"
[ $status -eq 0 ] && echo "check-generated: the generated sources are up to date"
exit $status
