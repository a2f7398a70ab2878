#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for SECONDS (default
# 60) from its seed corpus in fuzz/corpus/. New inputs go to a scratch corpus under
# build-fuzz/, so the kept corpus changes only by hand; a finding is left in
# build-fuzz/findings/ and fails the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build-fuzz"
"$root/scripts/install-deps.sh" clang libclang-rt-14-dev
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKESTO5_FUZZ=ON >/dev/null
cmake --build "$build"
mkdir -p "$build/findings"
status=0
for target in csv_import store_load; do
  scratch="$build/corpus/$target"
  mkdir -p "$scratch"
  echo "== $target for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/${target}_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -artifact_prefix="$build/findings/${target}-" "$scratch" "$root/fuzz/corpus/$target" || status=1
done
exit $status
