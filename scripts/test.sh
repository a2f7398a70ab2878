#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: once plain and
# once under AddressSanitizer and UndefinedBehaviorSanitizer, and checks that the
# built-in archive table still comes out of its tool. Then it times the
# program's start (bench/startup.sh --short) and fuzzes the readers of outside files
# for a minute each (scripts/fuzz.sh); KESTO5_FUZZ_SECONDS changes that minute.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc)

"$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

"$root/scripts/build.sh" "$root/build-sanitize" -DKESTO5_SANITIZE=ON -DKESTO5_BENCHMARKS=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" \
  ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"

"$root/bench/startup.sh" --short --build "$root/build"
"$root/scripts/fuzz.sh" "${KESTO5_FUZZ_SECONDS:-60}"
